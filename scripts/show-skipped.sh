#!/usr/bin/env bash
# Lists the tests of a build's last CTest run that were skipped, each with
# the reason it gave: CTest itself shows only their names.
#   scripts/show-skipped.sh <build folder>
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0 }
    reason_next { print "skipped: " name ": " $0; reason_next = 0; found = 1 }
    /: Skipped$/ { reason_next = 1 }
    END { if (!found) print "skipped: none" }
' "$log"
