#!/usr/bin/env bash
# Set-up, build, then start the program. Without a display it runs in a
# virtual X server (xvfb-run), where it is still a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/bin/brixutil
fi
exec build/bin/brixutil
