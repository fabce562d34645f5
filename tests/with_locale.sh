#!/bin/sh
# Runs a command under a locale: with LC_ALL naming it and, where the system has not got
# it, with the locale made by localedef into a temporary folder that LOCPATH names.
#     with_locale.sh ja_JP.UTF-8 COMMAND ARGUMENT...
set -eu
name="$1"
shift
wanted=$(printf '%s' "$name" | tr 'A-Z' 'a-z' | sed 's/utf-8$/utf8/')
if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | grep -qx "$wanted"; then
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  # localedef warns about the definitions it does not need; a locale it cannot make fails
  # the test program's own check.
  localedef -i "${name%%.*}" -f "${name#*.}" "$folder/$name" || true
  export LOCPATH="$folder"
fi
status=0
LC_ALL="$name" "$@" || status=$?
exit "$status"
