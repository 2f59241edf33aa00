#!/usr/bin/python3
"""Makes a Windows Installer package that wixl wrote the same whenever and wherever it is built
from the same files. wixl (0.101) gives every package a new package code and the time it ran (the
product code it is given: packaging/windows.cmake); here the creation and saving times are
SOURCE_DATE_EPOCH's, where that is set, and the package code is derived from the package's
contents with those fixed, so that two packages differ in it exactly when they differ in
anything else.
    msistamp.py MSI
"""
import hashlib
import os
import sys
import uuid

import gi

gi.require_version('Libmsi', '1.0')
from gi.repository import Libmsi  # noqa: E402

NO_CODE = '{%s}' % uuid.UUID(int=0)


def braced(value):
    return '{%s}' % str(value).upper()


def stamp(path, package_code, epoch):
    db = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    info = Libmsi.SummaryInfo.new(db, 3)
    info.set_string(Libmsi.Property.UUID, package_code)
    if epoch is not None:
        # A FILETIME counts 100 ns since 1601.
        filetime = (epoch + 11644473600) * 10_000_000
        info.set_filetime(Libmsi.Property.CREATED_TM, filetime)
        info.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
    info.persist()
    db.commit()


def main(path):
    epoch = os.environ.get('SOURCE_DATE_EPOCH')
    epoch = int(epoch) if epoch else None
    stamp(path, NO_CODE, epoch)
    with open(path, 'rb') as package:
        digest = hashlib.sha256(package.read()).hexdigest()
    stamp(path, braced(uuid.uuid5(uuid.NAMESPACE_OID, digest)), epoch)


if __name__ == '__main__':
    main(sys.argv[1])
