#!/usr/bin/env bash
# Installs what is missing, builds the program alone, puts an empty account book beside the program when
# there is none, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" dPurnavo
db="$root/build/dPurnavo.sql"
if [ ! -e "$db" ]; then
  sqlite3 "$db" < "$root/db/schema.sql"
  echo "Created an empty account book: $db"
fi
exec "$root/build/dPurnavo"
