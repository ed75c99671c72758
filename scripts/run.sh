#!/usr/bin/env bash
# Installs, builds and runs the main job: the built VST3 hosted by the command-line renderer.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh
build_dir=${VANTOR_BUILD_DIR:-build}
"$build_dir/tools/vantor-render" "$@"
