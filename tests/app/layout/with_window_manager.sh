#!/usr/bin/env bash
# Runs a test program on the X display under a window manager (openbox), as a person's desktop
# frames, places and stacks windows: with_window_manager.sh <program> [arguments...].
set -euo pipefail
if ! command -v openbox > /dev/null; then
  echo "openbox is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
ready=$(mktemp -u)
openbox --startup "touch $ready" > /dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2> /dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 100); do
  [ -e "$ready" ] && break
  sleep 0.1
done
"$@"
