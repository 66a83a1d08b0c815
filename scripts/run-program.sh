#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests, no benchmarks, in build-program/)
# and starts it in run/, its own folder, where it keeps its settings file DsoW3xx.ini. With no
# board attached it runs in demo mode; with no display it runs on a virtual one, where nothing
# can be seen (see below).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-program -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSO_BUILD_TESTS=OFF \
  -DDSO_BUILD_BENCH=OFF
cmake --build build-program -j"${JOBS:-$(nproc)}" --target dsoR5xx
program=$(pwd)/build-program/bin/dsoR5xx
mkdir -p run
cd run
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
display=${DSO_XVFB_DISPLAY:-99}
auth=$(pwd)/xvfb.auth # the virtual display's key, for the viewers below
cat <<MSG
No display: dsoR5xx runs on the virtual display :$display (Xvfb), where nothing can be seen.
To see it, run this script from a desktop session (or over "ssh -X"), or look at the virtual
display from another terminal with its key:
  XAUTHORITY=$auth x11vnc -display :$display -localhost     then a VNC viewer on localhost:5900
  XAUTHORITY=$auth xwd -root -display :$display | convert xwd:- screen.png     one picture
Stop the program with Ctrl+C.
MSG
exec xvfb-run -n "$display" -f "$auth" -s "-screen 0 1600x1000x24" "$program"
