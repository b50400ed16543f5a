#!/usr/bin/env bash
# Installs what building, testing and checking the output need on Debian 12.
# Safe to run every time: apt is called only for packages that are missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
packages=(cmake g++ make libgtest-dev zlib1g-dev libx11-dev ghostscript clang libclang-rt-14-dev libdeflate-dev pkg-config)
# The Python package's test: NumPy arrays, and pip building the package offline.
packages+=(python3 python3-numpy python3-pip python3-setuptools python3-wheel)
# The Fortran module's tests: gfortran builds it, python3 runs its generator.
packages+=(gfortran python3)
# libxml2-utils (xmllint) and librsvg2-bin (rsvg-convert) read the SVG pages.
packages+=(libxml2-utils librsvg2-bin)
# The manual's checks: mandoc and groff read the man pages, tidy the HTML;
# pytest runs the Python package's tests; chromium renders the SVG pages, and
# poppler-utils and python3-pil give the PDF renderings to compare them with.
packages+=(mandoc groff-base man-db tidy python3-pytest chromium poppler-utils python3-pil)
# proj-bin (proj): the map projection tests compare shapes with its transforms.
packages+=(proj-bin)
# "install-deps.sh generate": what tools/make_map_data.py needs to remake data/map (not needed to build or test).
[ "${1:-}" = "generate" ] && packages+=(gmt gmt-gshhg-low r-cran-rnaturalearthdata r-cran-sp python3-shapely)
# qdelaunay (qhull-bin): the reference program of the triangulation benchmark.
packages+=(qhull-bin)
# The window-system module (FLTK on X11, window fonts through fontconfig and
# FreeType with metric-compatible faces) and its tests under a virtual X
# server, driven with xdotool and read back with xwd and netpbm.
packages+=(libfltk1.3-dev libxft-dev libfreetype-dev libfontconfig-dev fonts-liberation xvfb xauth xdotool x11-apps netpbm)
# The gallery's index page in a headless browser (picture and test).
packages+=(chromium)
# A locale with a decimal comma: numbers in files must not follow the caller's locale.
packages+=(locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
# The external readers that check every output format, LibreOffice
# included: it is the reader of the CGM files and the second reader of
# the Windows metafiles, and the tests need it on CI.
validators=""
for v in "$here/../shared/tools/install-validators" "$here/../../shared/tools/install-validators"; do
  if [ -f "$v" ]; then validators="$v"; break; fi
done
if [ -n "$validators" ]; then
  bash "$validators" --full
elif [ "${CI:-}" = "true" ]; then
  echo "install-deps: shared/tools/install-validators not found; CI needs the readers" >&2
  exit 1
fi
