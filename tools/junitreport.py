#!/usr/bin/env python3
"""Reads a JUnit XML report (GoogleTest's --gtest_output=xml:FILE, CTest's outputJUnitFile):
prints each failed case on a line of its own, each skipped or disabled one with its reason,
then "PASSED FAILED SKIPPED" as the last line. Exits 1 when the report is missing, unreadable
or holds no case that ran, since a program that ended early may have written nothing."""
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
    if case.get("status") == "notrun" or skip is not None:
        skipped += 1
        reason = skip.get("message", "") if skip is not None else "disabled"
        # CTest's message is only the rule that matched; the test's own last line says why.
        output = (case.findtext("system-out") or "").strip()
        if reason.startswith("SKIP_") and output:
            reason = output.splitlines()[-1]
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
