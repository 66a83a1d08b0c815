#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when any is missing.
set -euo pipefail
# openbox and x11-utils (xprop): the window manager the window tests run under Xvfb.
packages=(build-essential cmake pkg-config qt6-base-dev libusb-1.0-0-dev libfftw3-dev
  libxlsxwriter-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth openbox x11-utils
  unzip clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
