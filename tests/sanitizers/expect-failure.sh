#!/bin/sh
# expect-failure.sh <pattern> <command...>: passes when the command fails with
# an exit status (not a signal) and its output matches the extended pattern.
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ]; then
    echo "expected a failure, the command passed" >&2
    exit 1
fi
if [ "$status" -gt 128 ]; then
    echo "expected a sanitizer's exit, got signal $((status - 128))" >&2
    exit 1
fi
if ! printf '%s\n' "$output" | grep -Eq "$pattern"; then
    echo "expected output matching: $pattern" >&2
    exit 1
fi
echo "failed as expected (status $status)"
