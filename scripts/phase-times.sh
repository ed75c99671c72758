# Sourced by the test scripts: `phase <name> <command...>` runs a command and notes how long it took.
# The first script that sources this prints the notes when it exits, whether the run passed or not; a
# phase that fails (and so ends the script, under set -e) is noted as failed.

if [ -z "${VANTOR_PHASE_LOG:-}" ]; then
  VANTOR_PHASE_LOG=$(mktemp)
  export VANTOR_PHASE_LOG
  phase_log_owner=1
fi
phase_name=
phase_start=0

phase_note() {
  local took=$((SECONDS - phase_start))
  printf '  %-36s %3dm %02ds%s\n' "$phase_name" $((took / 60)) $((took % 60)) "$1" >> "$VANTOR_PHASE_LOG"
}

phase() {
  phase_name=$1
  phase_start=$SECONDS
  shift
  "$@"
  phase_note ""
  phase_name=
}

phase_exit() {
  local status=$?
  if [ -n "$phase_name" ]; then
    phase_note "  (failed)"
  fi
  if [ -n "${phase_log_owner:-}" ]; then
    echo
    echo "Time per phase:"
    cat "$VANTOR_PHASE_LOG"
    printf '  %-36s %3dm %02ds\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
    rm -f "$VANTOR_PHASE_LOG"
  fi
  exit $status
}
trap phase_exit EXIT
