#!/usr/bin/env python3
"""Says how many tests of a ctest run skipped, and why.

Reads the JUnit file that `ctest --output-junit` wrote and prints, for each
reason a test gave for skipping (GoogleTest's "Skipped" line and the message
under it), how many tests gave it and a few of their names. A skipped test
proved nothing: the summary makes that plain instead of "100% tests passed".
Usage: test_skips.py LABEL JUNIT.xml
"""
import re
import sys
import xml.etree.ElementTree as ET

NAMES_SHOWN = 4


def skip_reason(output):
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if re.search(r":\d+: Skipped$", line):
            reason = []
            for follow in lines[i + 1:]:
                # The scoped traces GoogleTest adds name the case, not the reason.
                if follow.startswith("[  SKIPPED ]") or follow.startswith("Google Test trace:"):
                    break
                reason.append(follow.strip())
            text = " ".join(r for r in reason if r)
            return text or "no reason given"
    return "no reason given"


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    label, path = sys.argv[1], sys.argv[2]
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"==== {label}: no test report to count skips in ({e})")
        return 0
    by_reason = {}
    total = 0
    for case in root.iter("testcase"):
        total += 1
        if case.find("skipped") is None:
            continue
        out = case.findtext("system-out") or ""
        by_reason.setdefault(skip_reason(out), []).append(case.get("name", "?"))
    skipped = sum(len(v) for v in by_reason.values())
    if not skipped:
        print(f"==== {label}: none of {total} tests skipped")
        return 0
    print(f"==== {label}: {skipped} of {total} tests SKIPPED (they proved nothing):")
    for reason, names in sorted(by_reason.items(), key=lambda kv: -len(kv[1])):
        shown = ", ".join(names[:NAMES_SHOWN])
        more = f" and {len(names) - NAMES_SHOWN} more" if len(names) > NAMES_SHOWN else ""
        print(f"  {len(names):4d} x {reason}: {shown}{more}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
