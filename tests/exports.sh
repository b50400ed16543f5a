#!/usr/bin/env bash
# Compares the defined dynamic symbols of the shared library with the
# routines declared in the public header, both ways.
# Usage: exports.sh <libveltra.so> <veltra.h>
set -euo pipefail
lib="$1"
header="$2"
[ -f "$lib" ] || { echo "exports: no library at $lib" >&2; exit 1; }
[ -f "$header" ] || { echo "exports: no header at $header" >&2; exit 1; }
command -v nm >/dev/null || { echo "exports: nm is missing" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Declared routines: the header without preprocessor lines and comments,
# cut into statements at ';'; each one with a '(' declares the routine
# named just before its first '('; typedefs (callback types) declare none.
grep -v '^[[:space:]]*#' "$header" | awk '
  { text = text " " $0 }
  END {
    gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text)
    n = split(text, statements, ";")
    for (i = 1; i <= n; i++)
      if (statements[i] !~ /^[[:space:]]*typedef[[:space:]]/ &&
          match(statements[i], /[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\(/)) {
        name = substr(statements[i], RSTART, RLENGTH)
        sub(/[[:space:]]*\($/, "", name)
        print name
      }
  }' | sort -u > "$tmp/declared"

nm -D --defined-only --format=posix "$lib" | awk '{ sub(/@.*/, "", $1); print $1 }' | sort -u > "$tmp/exported"

if [ ! -s "$tmp/declared" ]; then
  echo "exports: found no routine declared in $header" >&2
  exit 1
fi

status=0
extra="$(comm -13 "$tmp/declared" "$tmp/exported")"
missing="$(comm -23 "$tmp/declared" "$tmp/exported")"
if [ -n "$extra" ]; then
  echo "exported by $(basename "$lib") but not declared in $(basename "$header"):"
  printf '  %s\n' $extra
  status=1
fi
if [ -n "$missing" ]; then
  echo "declared in $(basename "$header") but not exported by $(basename "$lib"):"
  printf '  %s\n' $missing
  status=1
fi
[ "$status" -eq 0 ] && echo "exports: $(basename "$lib") exports exactly the $(wc -l < "$tmp/declared") routines of $(basename "$header")"
exit "$status"
