#!/usr/bin/python3
"""Writes a release's notes, in German (HINWEISE.txt) and English (RELEASE-NOTES.txt), into its
folder: the version's entry of the Debian changelog (read by dpkg-parsechangelog), which file of
the folder is for which device, and how to check a download against SHA256SUMS.
    releasenotes.py CHANGELOG FOLDER
Only the files that are in the folder are named."""
import email.utils
import fnmatch
import os
import subprocess
import sys
import textwrap

# (pattern, German, English): what a file of the release is for, in the order a reader looks.
FILES = [
    ('tripart_*_amd64.deb', 'Debian 12 oder Ubuntu auf einem 64-Bit-PC: sudo apt install ./DATEI',
     'Debian 12 or Ubuntu on a 64-bit PC: sudo apt install ./FILE'),
    ('tripart-*-win64.msi', 'Windows, 64 Bit: Installationspaket; still für alle Benutzer: msiexec /i DATEI /qn',
     'Windows, 64-bit: installer package; silently for all users: msiexec /i FILE /qn'),
    ('tripart-*-win32.msi', 'Windows, 32 Bit: Installationspaket, wie oben',
     'Windows, 32-bit: installer package, as above'),
    ('tripart-*-win64.zip', 'Windows, 64 Bit, ohne Installation: entpacken, tripart.exe starten',
     'Windows, 64-bit, without installing: unpack, start tripart.exe'),
    ('tripart-*-win32.zip', 'Windows, 32 Bit, ohne Installation: wie oben',
     'Windows, 32-bit, without installing: as above'),
    ('tripart-*.html', 'jedes Gerät mit einem Browser, auch ohne Netz: die Datei öffnen',
     'any device with a browser, also offline: open the file'),
    ('tripart-*-web.zip', 'die Seite für den Webserver der Schule (als App auch ohne Netz nutzbar)',
     "the page for the school's web server (usable offline as an app)"),
    ('tripart-*.tar.gz', 'der Quelltext', 'the source'),
]
TEXTS = {
    'de': {
        'file': 'HINWEISE.txt', 'title': 'tripart {version} – Hinweise zur Ausgabe vom {date}',
        'changes': 'Was neu ist (aus dem Änderungsprotokoll des Debian-Pakets, englisch)',
        'files': 'Welche Datei für welches Gerät',
        'check': 'Einen Download prüfen',
        'check_text': [
            'SHA256SUMS nennt die SHA-256-Prüfsumme jeder Datei dieser Ausgabe.',
            'Linux: sha256sum -c --ignore-missing SHA256SUMS (im Ordner der Downloads) meldet jede',
            '  Datei mit „OK“ oder als abweichend.',
            'Windows (PowerShell): (Get-FileHash DATEI -Algorithm SHA256).Hash ergibt die Prüfsumme',
            '  in Großbuchstaben; sie muss der Zeile der Datei in SHA256SUMS gleichen.',
            'Jede Datei lässt sich aus dem Quelltext Bit für Bit gleich neu bauen: mit tools/release.sh',
            'auf einem Debian 12 mit denselben Paketen.'],
        'sbom': 'Stücklisten',
        'sbom_text': [
            'DATEI.spdx.json (SPDX 2.3) nennt je Paket alles, was es enthält oder einbindet: Qt, GMP, die',
            'Schriften, die Laufzeitbibliotheken des Compilers, mit Version, Lizenz und der Herkunft',
            'des Quelltexts, für die Prüfung von Lizenzen und Sicherheitsmeldungen.'],
        'placeholder': ('DATEI', 'FILE'),
    },
    'en': {
        'file': 'RELEASE-NOTES.txt', 'title': 'tripart {version} – release notes, {date}',
        'changes': "What is new (from the Debian package's changelog)",
        'files': 'Which file for which device',
        'check': 'Checking a download',
        'check_text': [
            'SHA256SUMS gives the SHA-256 checksum of every file of this release.',
            'Linux: sha256sum -c --ignore-missing SHA256SUMS (in the folder of the downloads) reports',
            '  each file as OK or as differing.',
            'Windows (PowerShell): (Get-FileHash FILE -Algorithm SHA256).Hash gives the checksum in',
            "  capitals; it must equal the file's line in SHA256SUMS.",
            'Every file can be rebuilt from the source to the same bits: with tools/release.sh on a',
            'Debian 12 with the same packages.'],
        'sbom': 'Bills of materials',
        'sbom_text': [
            'FILE.spdx.json (SPDX 2.3) names for each package all it carries or links: Qt, GMP, the',
            "fonts, the compiler's runtime libraries, with version, licence and where the source",
            'is, for checking licences and security advisories.'],
        'placeholder': ('FILE', 'FILE'),
    },
}


def changelog(path, field):
    return subprocess.run(['dpkg-parsechangelog', '-l', path, '-S', field], check=True,
                          capture_output=True, text=True).stdout.strip()


def heading(text):
    return [text, '-' * len(text)]


def main(path, folder):
    version = changelog(path, 'Version')
    date = email.utils.parsedate_to_datetime(changelog(path, 'Date')).date().isoformat()
    # The entry's lines after its first (the package and version again) and the empty one.
    changes = textwrap.dedent('\n'.join(changelog(path, 'Changes').splitlines()[2:])).splitlines()
    names = sorted(os.listdir(folder))
    for language, text in TEXTS.items():
        rows = []
        for pattern, *descriptions in FILES:
            for name in fnmatch.filter(names, pattern):
                what = descriptions[0 if language == 'de' else 1]
                rows.append((name, what.replace(text['placeholder'][0], name)))
        width = max(len(name) for name, _ in rows) if rows else 0
        title = text['title'].format(version=version, date=date)
        lines = [title, '=' * len(title), '']
        lines += heading(text['changes']) + [line.rstrip() for line in changes if line.strip() != '.'] + ['']
        lines += heading(text['files']) + [f'{name:<{width}}  {what}' for name, what in rows] + ['']
        lines += heading(text['check']) + text['check_text'] + ['']
        lines += heading(text['sbom']) + text['sbom_text']
        with open(os.path.join(folder, text['file']), 'w', encoding='utf-8') as out:
            out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
