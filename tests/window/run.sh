#!/usr/bin/env bash
# Runs the window tests on a virtual X server of 1280 x 1024 pixels at 24
# bits. Without the tools the tests are skipped, and fail on CI.
set -u
tests="$1"
shift
missing=""
for tool in xvfb-run xauth xdotool xwd xwdtopnm pngtopnm; do
  command -v "$tool" >/dev/null 2>&1 || missing+=" $tool"
done
if [ -n "$missing" ]; then
  echo "window tests: missing$missing (Debian packages xvfb xauth xdotool x11-apps netpbm)"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$tests" "$@"
