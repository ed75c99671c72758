#!/usr/bin/env bash
# Builds or runs one sanitizer pass over the test programs:
#   scripts/test-sanitizers.sh build asan|tsan
#   scripts/test-sanitizers.sh run asan|tsan
# asan: AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/), the unit tests; tsan:
# ThreadSanitizer (build-tsan/), the threaded tests. scripts/test.sh calls both when CI=true or when
# VANTOR_SANITIZERS is set, and builds each pass while the tests before it run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-times.sh

action=${1:?build or run}
pass=${2:?asan or tsan}

# Paths relative to the clone, so that a compiler cache filled from another clone serves this one.
export CCACHE_BASEDIR="$PWD"
jobs=${VANTOR_JOBS:-$(nproc)}
plain_build_dir=${VANTOR_BUILD_DIR:-build}

case $pass in
  asan)
    title=AddressSanitizer
    dir=build-asan
    sanitize=address,undefined
    # JUCE stays uninstrumented: the project's code is what is checked.
    sanitize_juce=OFF
    # Unit tests: every test program but the windowed tests (below, only those of the 3-D view) and
    # the tool tests (the tools are not rebuilt instrumented).
    programs=(plugin dsp ui state graph tracking layouts shared)
    # Tests of the plug-in program run as one job beside only the other programs' jobs (below).
    apart=
    # Windowed tests of the 3-D view under Xvfb: its renderer, and the hosted editor opened fifty
    # times with its OpenGL context attached and detached each time.
    x11_filter='GLComponentTest*:ThreeDViewTest.*:ShapeDrawing.*:HostedEditorWindow.TheThreeD*:HostedEditorWindow.Fifty*'
    ;;
  tsan)
    title=ThreadSanitizer
    dir=build-tsan
    sanitize=thread
    # ThreadSanitizer must see every atomic and lock, JUCE's too, or it reports false races.
    sanitize_juce=ON
    # Every test of the programs where the host's thread, the audio thread, the message threads (the
    # host's and the wrapper's own), the graph updater, the response loader and the head tracker's
    # OSC receiver meet.
    programs=(plugin state graph tracking shared)
    # ThreadSanitizer slows the plug-in about tenfold: a personal response set, loaded while the host
    # waits in prepareToPlay, outlasts that wait (10 s) when its loader shares the cores with another
    # hosted job's threads. Those tests run as one job beside the other programs' (one thread each).
    apart='HostedPersonalResponses.*'
    x11_filter='GLComponentTest*:ThreeDViewTest.*:HostedEditorWindow.TheThreeD*'
    ;;
  *)
    echo "unknown pass: $pass (asan or tsan)" >&2
    exit 2
    ;;
esac

# JUCE left uninstrumented is what the main build compiled, with the same flags: when that build is
# there, its JUCE library is brought up to date and linked instead of compiling the modules again.
juce_library_of_main_build() {
  if [ -f "$plain_build_dir/build.ninja" ]; then
    cmake --build "$plain_build_dir" --parallel "$jobs" --target vantor_juce_modules >&2
    echo "$(cd "$plain_build_dir" && pwd)/libvantor_juce_modules.a"
  fi
}

build() {
  ./scripts/install-deps.sh
  local juce_library=
  if [ "$sanitize_juce" = OFF ]; then
    juce_library=$(juce_library_of_main_build)
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_SANITIZE="$sanitize" \
    -DVANTOR_SANITIZE_JUCE="$sanitize_juce" -DVANTOR_JUCE_LIBRARY="$juce_library"
  cmake --build "$dir" --parallel "$jobs" --target "${programs[@]/#/vantor-tests-}" vantor-tests-ui-x11
}

# Each program runs in shards (gtest's own split: every test in exactly one shard), twice as many as
# cores, so that a shard that happens to hold the slowest tests does not leave a core idle for long.
shards=$((2 * jobs))

# The jobs: the tests of a program that a filter selects, or one shard of them. They print nothing
# themselves; their output goes to the log the pool prints when they end.
tests_of() {
  "$dir/tests/$1" --gtest_brief=1 --gtest_filter="$2"
}
test_shard() {
  local program=$1 shard=$2 filter=${3:-*}
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard tests_of "$program" "$filter"
}

windowed_tests() {
  local keep_loaded=() asan_options=${ASAN_OPTIONS}
  if [ "$pass" = asan ]; then
    # Mesa's software driver is unloaded at exit while its own allocations are still in use: kept
    # loaded, they stay reachable instead of being reported as leaks of an unknown module.
    keep_loaded=(env LD_PRELOAD="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)")
    asan_options+=:verify_asan_link_order=0
  fi
  ASAN_OPTIONS=$asan_options xvfb-run -a -s "-screen 0 1920x1080x24" "${keep_loaded[@]}" \
    "$dir/tests/vantor-tests-ui-x11" --gtest_filter="$x11_filter" --gtest_brief=1
}

# Runs the jobs (one command line each after the first argument), that many at a time, and prints
# each job's output when it ends: most of these tests use one thread, so one program at a time left
# the other core idle. Fails when any job failed, after all have ended.
run_jobs() {
  local at_once=$1
  shift
  local queue=("$@") logs status=0 next=0 running=0 pid job ended
  local -A job_of_pid=()
  logs=$(mktemp -d)
  while ((next < ${#queue[@]} || running > 0)); do
    while ((next < ${#queue[@]} && running < at_once)); do
      eval "${queue[next]}" > "$logs/$next" 2>&1 &
      job_of_pid[$!]=$next
      next=$((next + 1)) running=$((running + 1))
    done
    ended=0
    wait -n -p pid || ended=$?
    running=$((running - 1))
    job=${job_of_pid[$pid]}
    if ((ended != 0)); then
      echo "== $pass: ${queue[job]}: failed (exit $ended)"
      status=1
    else
      echo "== $pass: ${queue[job]}"
    fi
    cat "$logs/$job"
  done
  rm -rf "$logs"
  return $status
}

# The windowed tests first among their batch: they are one job that cannot be split. The tests set
# apart (if any) run first, in one job, in a batch with the programs that do not host the plug-in.
run() {
  local first=() batch=(windowed_tests) program shard filter=* status=0
  if [ -n "$apart" ]; then
    first=("tests_of vantor-tests-plugin '$apart'" windowed_tests)
    batch=()
    filter="-$apart"
  fi
  for program in "${programs[@]}"; do
    for ((shard = 0; shard < shards; ++shard)); do
      if [ -n "$apart" ] && [ "$program" != plugin ]; then
        first+=("test_shard vantor-tests-$program $shard")
      else
        batch+=("test_shard vantor-tests-$program $shard '$filter'")
      fi
    done
  done
  if [ ${#first[@]} -gt 0 ]; then
    run_jobs "$jobs" "${first[@]}" || status=1
  fi
  run_jobs "$jobs" "${batch[@]}" || status=1
  return $status
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:suppressions=$PWD/tests/asan-suppressions.txt}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1:suppressions=$PWD/tests/tsan-suppressions.txt}

case $action in
  build) phase "$title: build" build ;;
  run) phase "$title: run" run ;;
  *)
    echo "unknown action: $action (build or run)" >&2
    exit 2
    ;;
esac
