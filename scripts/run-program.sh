#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. With no board attached it runs in
# demo mode; with no display it runs under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"${JOBS:-$(nproc)}"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/dsoR5xx
else
  exec xvfb-run -a build/bin/dsoR5xx
fi
