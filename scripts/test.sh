#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh
build_dir=${VANTOR_BUILD_DIR:-build}
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600

# CI also runs the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer and the threaded
# tests under ThreadSanitizer; VANTOR_SANITIZERS=asan, tsan or all asks for them anywhere.
if [ "${CI:-}" = true ] || [ -n "${VANTOR_SANITIZERS:-}" ]; then
  ./scripts/test-sanitizers.sh
fi
