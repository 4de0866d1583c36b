#!/usr/bin/env bash
# Lists the tests of a build's last CTest run that were skipped, each with
# the reason it gave: CTest itself shows only their names.
#   scripts/show-skipped.sh <build folder>
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# Each case is named by GoogleTest's own name for it: where one CTest test
# runs a whole executable (a cross build), its cases are told apart.
awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; test = "" }
    /^\[ RUN      \] / { test = $4 }
    reason_next {
        print "skipped: " (test != "" ? test : name) ": " $0
        reason_next = 0
        found = 1
    }
    /: Skipped$/ { reason_next = 1 }
    # A test that skips as a whole says so in a line of its own.
    /^skipped: / {
        print "skipped: " name ": " substr($0, 10)
        found = 1
    }
    END { if (!found) print "skipped: none" }
' "$log"
