#!/usr/bin/env bash
# Builds Pagewhirl and starts it. Needs a display (see README.md for Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ "$(id -u)" -eq 0 ]; then
  # The browser engine's sandbox cannot run as root.
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec ./build/pagewhirl "$@"
