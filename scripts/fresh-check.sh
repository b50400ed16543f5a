#!/usr/bin/env bash
# What a new user does on a fresh Debian 12 machine, in a fresh clone of
# the committed repository (uncommitted changes are not in it):
#   1. the set-up: scripts/install-deps.sh and a Release build of the
#      library, the Fortran module and the manual (the quick equivalent of
#      the README's scripts/test.sh, which also runs the whole suite);
#   2. cmake --install into a prefix, and a project of its own built
#      against the installed copy with find_package(VELTRA) (tests/consumer);
#   3. the README's Python example and Fortran example, each run with the
#      README's own one-line command, from the root of the clone;
#   4. the installed manual: man pages and HTML.
# Commands are taken from README.md where it gives them; where it gives
# none the built-in equivalent is used and named.
# usage: scripts/fresh-check.sh [--keep]   (--keep leaves the folder)
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tmp="$(mktemp -d -t veltra-fresh.XXXXXX)"
[ "${1:-}" = "--keep" ] && echo "fresh-check: in $tmp" || trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "fresh-check: FAILED: $*"; failed=1; }
step() { echo "fresh-check: $*"; }
start=$(date +%s)

git clone --quiet --no-hardlinks "$here" "$tmp/veltra" || { echo "fresh-check: git clone failed"; exit 1; }
# The shared tools lie beside a clone as beside the original.
for shared in "$here/../shared" "$here/../../shared"; do
  if [ -d "$shared" ]; then ln -s "$(cd "$shared" && pwd)" "$tmp/shared"; break; fi
done
clone="$tmp/veltra"
readme="$clone/README.md"
cd "$clone" || exit 1
step "cloned $(git log -1 --format='%h %s' | cut -c1-70)"

# The text of a README section, from its heading to the next one.
section() { awk -v h="## $1" '$0 == h {on=1; next} /^## /{on=0} on' "$readme"; }
# The n-th fenced block of a language in a section.
block() { awk -v lang="$2" -v want="${3:-1}" '$0 == "```" lang {n++; if (n == want) {on=1; next}} /^```$/{on=0} on' <<<"$1"; }

# 1. The set-up.
setup=$(section "A fresh clone" | grep -m1 '^scripts/install-deps.sh.*cmake --build' || true)
if [ -z "$setup" ]; then
  setup='scripts/install-deps.sh && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELTRA_TESTS=OFF -DVELTRA_GALLERY=OFF -DVELTRA_BENCH=OFF && cmake --build build -j4'
  step "README.md names no quick set-up command; using: $setup"
fi
step "set-up: $setup"
if ! bash -c "$setup" >"$tmp/setup.log" 2>&1; then
  fail "the set-up did not work:"; tail -20 "$tmp/setup.log"; exit 1
fi
[ -f build/libveltra.so ] || fail "the set-up built no build/libveltra.so"

# 2. The installed copy and a project of its own against it.
prefix="$tmp/prefix"
cmake --install build --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "cmake --install: $(tail -3 "$tmp/install.log")"
consumer=$(section "A fresh clone" | grep -m1 '^cmake -S tests/consumer' || true)
if [ -z "$consumer" ]; then
  consumer='cmake -S tests/consumer -B consumer-build -DCMAKE_PREFIX_PATH="$PREFIX" && cmake --build consumer-build && consumer-build/plot_shared'
  step "README.md names no command for a project against the installed copy; using: $consumer"
fi
if (cd "$clone" && PREFIX="$prefix" bash -c "$consumer") >"$tmp/consumer.log" 2>&1; then
  ls "$clone"/veltra*.pdf >/dev/null 2>&1 || fail "the project against the installed copy wrote no PDF"
  step "a project against the installed copy built and plotted"
else
  fail "the project against the installed copy: $(tail -5 "$tmp/consumer.log")"
fi

# 3. The README's Python example with its one-line command.
python_section=$(section "Python")
block "$python_section" python >"$clone/first.py"
python_command=$(grep -o '`VELTRA_LIBRARY=[^`]*python3 first.py`' <<<"$python_section" | tr -d '`' | head -1)
if [ ! -s "$clone/first.py" ] || [ -z "$python_command" ]; then
  fail "README.md's Python section has no example or no one-line command"
else
  rm -f "$clone/first.pdf"
  step "python: $python_command"
  if (cd "$clone" && env -u VELTRA_LIBRARY -u PYTHONPATH PATH="/usr/bin:$PATH" bash -c "$python_command") \
      >"$tmp/python.log" 2>&1; then
    head -c 5 "$clone/first.pdf" 2>/dev/null | grep -q '%PDF-' || fail "the Python example wrote no first.pdf"
  else
    fail "the Python example: $(tail -5 "$tmp/python.log")"
  fi
fi

# 3. The README's Fortran example with its one-line command.
fortran_section=$(section "Fortran")
block "$fortran_section" fortran >"$clone/plot.f90"
fortran_command=$(block "$fortran_section" sh | grep -m1 '^gfortran ')
if [ ! -s "$clone/plot.f90" ] || [ -z "$fortran_command" ]; then
  fail "README.md's Fortran section has no example or no one-line command"
elif [ ! -f build/libveltra_fortran.a ]; then
  fail "the set-up built no Fortran module (is gfortran installed?)"
else
  step "fortran: $fortran_command && ./plot"
  rm -f "$clone"/veltra*.pdf
  if (cd "$clone" && bash -c "$fortran_command && ./plot") >"$tmp/fortran.log" 2>&1; then
    ls "$clone"/veltra*.pdf >/dev/null 2>&1 || fail "the Fortran example wrote no PDF"
  else
    fail "the Fortran example: $(tail -5 "$tmp/fortran.log")"
  fi
fi

# 4. The installed manual.
if [ -f "$prefix/share/doc/veltra/html/index.html" ]; then
  MANWIDTH=80 man -M "$prefix/share/man" 3 curve 2>/dev/null | grep -q "curve(const float" ||
    fail "man -M $prefix/share/man 3 curve shows no page"
else
  fail "no manual installed in $prefix/share/doc/veltra/html"
fi

took=$(( $(date +%s) - start ))
if [ "$failed" -ne 0 ]; then echo "fresh-check: failed after ${took}s"; exit 1; fi
echo "fresh-check: a fresh clone sets up, installs, builds a project against it and runs the Python and Fortran examples (${took}s)"
