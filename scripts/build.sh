#!/usr/bin/env bash
# Configures and builds everything (plug-in, stand-alone, tests, benchmarks, tools) in build/, or only
# the targets VANTOR_BUILD_TARGETS names (space-separated).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir=${VANTOR_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
# Each JUCE compile job peaks near 1.2 GB; two jobs fit any machine this runs on.
read -r -a targets <<< "${VANTOR_BUILD_TARGETS:-all}"
cmake --build "$build_dir" --parallel "${VANTOR_JOBS:-$(nproc)}" --target "${targets[@]}"
