# Sourced by the test scripts: `phase <name> <command...>` runs a command and notes how long it took
# and when it started (phases may run beside each other). The first script that sources this prints
# the notes when it exits, whether the run passed or not; a phase that fails (and so ends the script,
# under set -e) is noted as failed.

if [ -z "${VANTOR_PHASE_LOG:-}" ]; then
  VANTOR_PHASE_LOG=$(mktemp)
  VANTOR_PHASE_ORIGIN=$(date +%s)
  export VANTOR_PHASE_LOG VANTOR_PHASE_ORIGIN
  phase_log_owner=1
fi
phase_name=
phase_start=0

minutes() {
  printf '%3dm %02ds' $(($1 / 60)) $(($1 % 60))
}

phase_note() {
  local now
  now=$(date +%s)
  printf '  %-36s %s   from %s%s\n' "$phase_name" "$(minutes $((now - phase_start)))" \
    "$(minutes $((phase_start - VANTOR_PHASE_ORIGIN)))" "$1" >> "$VANTOR_PHASE_LOG"
}

phase() {
  phase_name=$1
  phase_start=$(date +%s)
  shift
  "$@"
  phase_note ""
  phase_name=
}

phase_exit() {
  local status=$?
  # A script that leaves work running beside its phases stops it here (phase_cleanup).
  if declare -F phase_cleanup > /dev/null; then
    phase_cleanup || true
  fi
  if [ -n "$phase_name" ]; then
    phase_note "  (failed)"
  fi
  if [ -n "${phase_log_owner:-}" ]; then
    echo
    echo "Time per phase:"
    cat "$VANTOR_PHASE_LOG"
    printf '  %-36s %s\n' "total" "$(minutes $(($(date +%s) - VANTOR_PHASE_ORIGIN)))"
    rm -f "$VANTOR_PHASE_LOG"
  fi
  exit $status
}
trap phase_exit EXIT
