#!/usr/bin/env python3
"""Reads a JUnit XML report (GoogleTest's --gtest_output=xml:FILE, CTest's outputJUnitFile):
prints each failed case on a line of its own, each skipped or disabled one with its reason,
then "PASSED FAILED SKIPPED" as the last line. Exits 1 when the report is missing, unreadable
or holds no case that ran, since a program that ended early may have written nothing.

A case counts as CTest counts it: skipped only where the test itself skipped (CTest's SKIP_
rules) or was disabled; one that CTest could not start, as when its fixture's set-up failed,
did not run its checks and is a failure."""
import sys
import xml.etree.ElementTree as ET

try:
    root = ET.parse(sys.argv[1]).getroot()
except (OSError, ET.ParseError, IndexError) as error:
    print(f"no readable test report: {error}")
    sys.exit(1)
passed = failed = skipped = 0
for case in root.iter("testcase"):
    name = case.get("name")
    if case.get("classname") != name:
        name = f"{case.get('classname')}.{name}"
    skip = case.find("skipped")
    status = case.get("status")
    # GoogleTest marks its skips result="skipped"; CTest all it did not run status="notrun",
    # with the rule that skipped it, or why it could not start, as the message.
    reason = skip.get("message", "") if skip is not None else ""
    if status == "notrun" and skip is not None and not reason.startswith("SKIP_"):
        failed += 1
        print(f"failed: {name}: did not run: {reason}")
    elif status in ("notrun", "disabled") or skip is not None:
        skipped += 1
        if skip is None:
            reason = "disabled"
        # CTest's message is only the rule that matched; the test's own line says why: the one
        # that says it skipped (Qt Test's "SKIP   : Class::function() reason"), else its last.
        lines = (case.findtext("system-out") or "").strip().splitlines()
        if reason.startswith("SKIP_") and lines:
            reason = next((line for line in lines if "SKIP" in line), lines[-1]).strip()
        print(f"skipped: {name}: {reason or 'no reason given'}")
    elif case.find("failure") is not None or case.find("error") is not None:
        failed += 1
        print(f"failed: {name}")
    else:
        passed += 1
if passed + failed == 0:
    print("the test report holds no case that ran")
    sys.exit(1)
print(passed, failed, skipped)
