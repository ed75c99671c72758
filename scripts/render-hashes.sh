#!/usr/bin/env bash
# Renders a fixed set of scenes through a build's VST3 with vantor-render and prints the SHA-256 of each
# output, one line per scene. A change meant to leave the sound alone (moved code, another build setup)
# is checked by running this on the build before and after it and comparing the two lists:
#   scripts/render-hashes.sh [BUILD_DIR] > hashes.txt
# The scenes: every output, a mono and a stereo input, a still and a circling source, a held head
# orientation and a listener's own SOFA set on both headphone outputs, at 44.1 and 96 kHz, in host
# blocks of 64 and 512 samples. Identical hashes need the same machine and compiler on both sides.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-${VANTOR_BUILD_DIR:-build}}
render=$build_dir/tools/vantor-render
if [ ! -x "$render" ]; then
  echo "no $render: build first (scripts/build.sh)" >&2
  exit 1
fi
sofa=/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Renders one scene to $work/NAME.wav and prints its hash; the remaining arguments go to the renderer.
scene() {
  local name=$1
  shift
  if ! "$render" --out "$work/$name.wav" "$@" > "$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "scene $name failed" >&2
    exit 1
  fi
  (cd "$work" && sha256sum "$name.wav")
}

still=(--set Panner3D_X=1.2 --set Panner3D_Y=0.8 --set Panner3D_Z=0.4)
circling=(--circle 2,3 --set Panner3D_Z=0.4)
head=(--head-yaw 40 --head-pitch 10 --head-roll -5)

for rate in 44100 96000; do
  # The stereo input: the demo decoded to stereo speakers as it circles.
  scene "stereo-input-$rate" --rate "$rate" --set OutputChannelConfig=Stereo
  for block in 64 512; do
    for output in Mono Stereo "Binaural(HPL)" "Binaural(HRTF)"; do
      common=(--block "$block" --set "OutputChannelConfig=$output")
      tag="$rate-$block-${output//[()]/}"
      scene "mono-still-$tag" --rate "$rate" "${common[@]}" "${still[@]}"
      scene "mono-circling-$tag" --rate "$rate" "${common[@]}" "${circling[@]}"
      scene "stereo-still-$tag" --in "$work/stereo-input-$rate.wav" "${common[@]}" "${still[@]}"
      scene "stereo-circling-$tag" --in "$work/stereo-input-$rate.wav" "${common[@]}" "${circling[@]}"
      if [[ $output == Binaural* ]]; then
        scene "head-$tag" --rate "$rate" "${common[@]}" "${circling[@]}" "${head[@]}"
        scene "personal-$tag" --rate "$rate" "${common[@]}" "${circling[@]}" --hrtf "$sofa"
      fi
    done
  done
done
