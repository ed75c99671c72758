#!/usr/bin/env bash
# Installs, builds and runs every test, then prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-times.sh

# CI also runs the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer and the threaded
# tests under ThreadSanitizer; VANTOR_SANITIZERS=asan, tsan or all asks for them anywhere.
passes=()
if [ "${CI:-}" = true ] || [ -n "${VANTOR_SANITIZERS:-}" ]; then
  case ${VANTOR_SANITIZERS:-all} in
    all) passes=(asan tsan) ;;
    *) passes=("$VANTOR_SANITIZERS") ;;
  esac
fi
# The unit-test programs run under AddressSanitizer when that pass runs, not here as well.
unit_test_programs=ON
if [[ " ${passes[*]} " == *" asan "* ]]; then
  unit_test_programs=OFF
fi

phase "install packages" ./scripts/install-deps.sh
# The test programs and what they run (the plug-in's VST3 and LV2, the renderer, the generators the
# tool tests run); ./scripts/build.sh alone also builds the stand-alone, the benchmarks and the tools
# that only people run.
phase "build" env VANTOR_BUILD_TARGETS=vantor-tests ./scripts/build.sh \
  -DVANTOR_UNIT_TEST_PROGRAMS="$unit_test_programs"
build_dir=${VANTOR_BUILD_DIR:-build}

# Each sanitizer pass is built while the tests before it run, at the lowest priority: the build takes
# the cycles the tests leave idle (most of them use one thread, many wait for real time) and leaves
# the tests' timing alone.
build_pass_in_background() {
  nice -n 19 ./scripts/test-sanitizers.sh build "$1" &
  pass_build=$!
}

# A run that fails takes the build beside it down too.
kill_tree() {
  local child
  for child in $(pgrep -P "$1" || true); do
    kill_tree "$child"
  done
  kill "$1" 2> /dev/null || true
}
phase_cleanup() {
  if [ -n "${pass_build:-}" ]; then
    kill_tree "$pass_build"
  fi
}

if [ ${#passes[@]} -gt 0 ]; then
  build_pass_in_background "${passes[0]}"
fi
phase "ctest" ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600

for ((i = 0; i < ${#passes[@]}; ++i)); do
  wait "$pass_build"
  pass_build=
  if ((i + 1 < ${#passes[@]})); then
    build_pass_in_background "${passes[i + 1]}"
  fi
  ./scripts/test-sanitizers.sh run "${passes[i]}"
done
