#!/usr/bin/env bash
# Installs the Debian 12 packages dPurnavo needs to build, run and test, when missing.
set -euo pipefail

# python3-fonttools makes the print serif at build time; pdftotext (poppler-utils) reads
# printed PDFs back in the tests, and mutool (mupdf-tools) the boxes of their glyphs;
# locales holds the definitions the tests make a Japanese locale from.
packages=(cmake g++ make pkg-config qt6-base-dev libsqlite3-dev sqlite3 fonts-noto-cjk
          qt6-translations-l10n python3-fonttools poppler-utils mupdf-tools locales)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
