#!/usr/bin/env bash
# Installs, builds and runs every test, then prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-times.sh

phase "install packages" ./scripts/install-deps.sh
# The test programs and what they run (the plug-in's VST3 and LV2, the renderer, the generators the
# tool tests run); ./scripts/build.sh alone also builds the stand-alone, the benchmarks and the tools
# that only people run.
phase "build" env VANTOR_BUILD_TARGETS=vantor-tests ./scripts/build.sh
build_dir=${VANTOR_BUILD_DIR:-build}
phase "ctest" ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600

# CI also runs the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer and the threaded
# tests under ThreadSanitizer; VANTOR_SANITIZERS=asan, tsan or all asks for them anywhere.
if [ "${CI:-}" = true ] || [ -n "${VANTOR_SANITIZERS:-}" ]; then
  ./scripts/test-sanitizers.sh
fi
