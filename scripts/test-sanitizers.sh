#!/usr/bin/env bash
# Builds the test programs with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/) and with
# ThreadSanitizer (build-tsan/) and runs them: the unit tests under the first, the threaded tests
# under the second. Called by scripts/test.sh when CI=true or when VANTOR_SANITIZERS is set;
# VANTOR_SANITIZERS=asan or tsan picks one of the two, all (the default) runs both.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-times.sh

./scripts/install-deps.sh

# Paths relative to the clone, so that a compiler cache filled from another clone serves this one.
export CCACHE_BASEDIR="$PWD"
jobs=${VANTOR_JOBS:-$(nproc)}
which=${VANTOR_SANITIZERS:-all}
plain_build_dir=${VANTOR_BUILD_DIR:-build}

# Unit tests: every test program but the windowed tests (run below, only those of the 3-D view) and
# the tool tests (the tools are not rebuilt instrumented).
asan_programs=(plugin graph layouts dsp state tracking ui)
asan_filter='*'

# Threaded tests: every test of the programs where the host's thread, the audio thread, the message
# threads (the host's and the wrapper's own), the graph updater, the response loader and the head
# tracker's OSC receiver meet.
tsan_programs=(plugin graph state tracking)
tsan_filter='*'

# Windowed tests of the 3-D view under Xvfb: its renderer, and the hosted editor opened fifty times
# with its OpenGL context attached and detached each time; the render thread under both sanitizers.
x11_asan_filter='GLComponentTest*:ThreeDViewTest.*:ShapeDrawing.*:HostedEditorWindow.TheThreeD*:HostedEditorWindow.Fifty*'
x11_tsan_filter='GLComponentTest*:ThreeDViewTest.*:HostedEditorWindow.TheThreeD*'

# JUCE left uninstrumented is what the main build compiled, with the same flags: when that build is
# there, its JUCE library is brought up to date and linked instead of compiling the modules again.
juce_library_of_main_build() {
  if [ -f "$plain_build_dir/build.ninja" ]; then
    cmake --build "$plain_build_dir" --parallel "$jobs" --target vantor_juce_modules >&2
    echo "$(cd "$plain_build_dir" && pwd)/libvantor_juce_modules.a"
  fi
}

build() {
  local dir=$1 sanitize=$2 juce=$3
  shift 3
  local juce_library=
  if [ "$juce" = OFF ]; then
    juce_library=$(juce_library_of_main_build)
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_SANITIZE="$sanitize" \
    -DVANTOR_SANITIZE_JUCE="$juce" -DVANTOR_JUCE_LIBRARY="$juce_library"
  cmake --build "$dir" --parallel "$jobs" --target "$@"
}

# The signal-processing tests keep one core busy for minutes under the sanitizers and time nothing:
# they run in shards (gtest's own split), one per core, every test in exactly one shard.
sharded_programs=(vantor-tests-dsp)

run_in_shards() {
  local program=$1 filter=$2 pids=() status=0
  for ((shard = 0; shard < jobs; ++shard)); do
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard "$program" --gtest_filter="$filter" --gtest_brief=1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
  return $status
}

run() {
  local dir=$1 sanitize=$2 filter=$3 x11_filter=$4
  shift 4
  local targets=("${@/#/vantor-tests-}")
  for target in "${targets[@]}"; do
    echo "== $sanitize: $target"
    if [[ " ${sharded_programs[*]} " == *" $target "* ]]; then
      run_in_shards "$dir/tests/$target" "$filter"
    else
      "$dir/tests/$target" --gtest_filter="$filter" --gtest_brief=1
    fi
  done
  echo "== $sanitize: vantor-tests-ui-x11"
  local keep_loaded=() asan_options=${ASAN_OPTIONS}
  if [[ $sanitize == address* ]]; then
    # Mesa's software driver is unloaded at exit while its own allocations are still in use: kept
    # loaded, they stay reachable instead of being reported as leaks of an unknown module.
    keep_loaded=(env LD_PRELOAD="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)")
    asan_options+=:verify_asan_link_order=0
  fi
  ASAN_OPTIONS=$asan_options xvfb-run -a -s "-screen 0 1920x1080x24" "${keep_loaded[@]}" \
    "$dir/tests/vantor-tests-ui-x11" --gtest_filter="$x11_filter" --gtest_brief=1
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:suppressions=$PWD/tests/asan-suppressions.txt}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1:suppressions=$PWD/tests/tsan-suppressions.txt}

if [ "$which" = all ] || [ "$which" = asan ]; then
  phase "AddressSanitizer: build" build build-asan address,undefined OFF \
    "${asan_programs[@]/#/vantor-tests-}" vantor-tests-ui-x11
  phase "AddressSanitizer: run" run build-asan address,undefined "$asan_filter" "$x11_asan_filter" \
    "${asan_programs[@]}"
fi
if [ "$which" = all ] || [ "$which" = tsan ]; then
  phase "ThreadSanitizer: build" build build-tsan thread ON \
    "${tsan_programs[@]/#/vantor-tests-}" vantor-tests-ui-x11
  phase "ThreadSanitizer: run" run build-tsan thread "$tsan_filter" "$x11_tsan_filter" "${tsan_programs[@]}"
fi
