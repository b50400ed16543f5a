#!/usr/bin/env bash
# Installs what is missing, builds the library and renders the sample
# pages into gallery/, then has a real reader check every page.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
mkdir -p gallery
./build/gallery gallery
checker=""
for c in "$here/../shared/tools/check-output" "$here/../../shared/tools/check-output"; do
  if [ -f "$c" ]; then checker="$c"; break; fi
done
if [ -n "$checker" ]; then
  bash "$checker" gallery/*
else
  for f in gallery/*.psc; do gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$f" && echo "ok   $f"; done
fi
