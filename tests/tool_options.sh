#!/usr/bin/env bash
# A build tool's options: tool_options.sh TOOL [FIRST_ARGUMENT...]
#
# "--help" prints the usage on stdout and succeeds; an unknown option, alone or where a folder belongs
# (after FIRST_ARGUMENT...), is an error with the usage on stderr. Neither writes a file: a tool once
# took "--help" for its output folder and filled it.
set -u
tool=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
check_nothing_written() {
    if [ -n "$(ls -A)" ]; then
        fail "$1 wrote: $(ls -A | tr '\n' ' ')"
        rm -rf -- ./* ./.[!.]* 2>/dev/null
    fi
}

out=$("$tool" --help 2>err.txt) || fail "--help exits $?"
[[ "$out" == usage:* ]] || fail "--help printed '$out'"
[ -s err.txt ] && fail "--help wrote to stderr: $(cat err.txt)"
rm -f err.txt
check_nothing_written "--help"

for args in "--bogus" "$* --bogus" "$* --help more"; do
    # shellcheck disable=SC2086 # the words are the arguments
    "$tool" $args >out.txt 2>err.txt
    code=$?
    [ "$code" -eq 2 ] || fail "'$args' exits $code, not 2"
    grep -q '^usage:' err.txt || fail "'$args' gave no usage on stderr: $(cat err.txt)"
    [ -s out.txt ] && fail "'$args' wrote to stdout: $(cat out.txt)"
    rm -f out.txt err.txt
    check_nothing_written "'$args'"
done
exit "$status"
