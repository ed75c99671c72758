#!/usr/bin/env bash
# Installs every system package the build, the tests and the tools need.
# Idempotent: packages already present are left alone and apt is not touched.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  juce-modules-source juce-tools libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  duktape-dev libmysofa-dev libsoxr-dev libfftw3-dev libnetcdf-dev
  liblilv-dev lilv-utils lv2-dev
  xvfb xauth imagemagick libxtst-dev libgl1-mesa-dri
  fonts-roboto-unhinted
)

# The interface script is built with npm tooling; Debian's nodejs and npm serve when no other Node.js
# (for example from NodeSource, whose nodejs package conflicts with Debian's npm) is installed.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
