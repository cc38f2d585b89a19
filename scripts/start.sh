#!/usr/bin/env bash
# Set-up, build, then start the program. Without a display it says so, then
# runs in a virtual X server (xvfb-run), where it is still a real window but
# unseen; Ctrl+C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  {
    echo "start.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set)."
    echo "start.sh: brixutil runs in a virtual X display (xvfb-run), where its window"
    echo "start.sh: cannot be seen; press Ctrl+C here to end it."
  } >&2
  exec xvfb-run -a build/bin/brixutil
fi
exec build/bin/brixutil
