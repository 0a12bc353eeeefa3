#!/bin/sh
# dll_exports_only.sh OBJDUMP signlink.dll exports.txt: the DLL's export directory
# names exactly the functions of exports.txt, undecorated, and the DLL imports no
# runtime DLL (the C and C++ runtimes, winpthread and zlib are linked in).
set -eu
objdump=$1 dll=$2 expected=$3
# The name table of the export directory: "[ordinal] name" lines after its heading.
"$objdump" -p "$dll" |
  awk '/\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^\t\[/ {print $NF; next} on {on = 0}' |
  LC_ALL=C sort | diff - "$expected"
imports=$("$objdump" -p "$dll" | awk '/DLL Name:/ {print $3}' | tr '\n' ' ')
echo "imports: $imports"
if echo "$imports" | grep -qiE 'libstdc|libgcc|libwinpthread|zlib'; then
  echo "$dll needs a runtime DLL" >&2
  exit 1
fi
