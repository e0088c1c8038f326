#!/usr/bin/env bash
# Side by side: one twist frame of ours (TwistFrame in bench/coil/twist_bench.cpp) and the same
# workload ported to Godot 3 (bench/twist/twist_frame.gd), run in turns so that both see the same
# load on a shared machine.
#   bench/twist/compare.sh [OUR_BENCH_BINARY] [ROUNDS]
# OUR_BENCH_BINARY defaults to build/release/spoolwright_bench (cmake --preset release &&
# cmake --build --preset release --target spoolwright_bench); ROUNDS defaults to 5.
#
# Godot is a dependency of this benchmark only, not of the game or its tests, so it is not in
# scripts/setup: this script installs Debian's server build (godot3-server, 3.2.3 on bookworm,
# which has no renderer) when it is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
ours="${1:-build/release/spoolwright_bench}"
rounds="${2:-5}"
if ! command -v godot3-server >/dev/null; then
  if [[ $(id -u) -eq 0 ]]; then apt-get install -y godot3-server >&2; else sudo apt-get install -y godot3-server >&2; fi
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
touch "$work/project.godot"
cp "$here/twist_frame.gd" "$work/"
for ((r = 1; r <= rounds; r++)); do
  for rings in 40 2560; do
    godot=$(cd "$work" && godot3-server -s twist_frame.gd --fixed-fps 60 --rings="$rings" --frames=600 2>/dev/null |
      sed -n 's/.*median_us=\([0-9]*\).*/\1/p')
    mine=$("$ours" --benchmark_filter="^TwistFrame/$rings\$" --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
      awk -F, '/_median/ {print $3}')
    awk -v r="$r" -v n="$rings" -v g="$godot" -v m="$mine" \
      'BEGIN { printf "round %d, %4d rings: ours %7.1f us, Godot %7.1f us, ours/Godot %.3f\n", r, n, m, g, m / g }'
  done
done
