#!/usr/bin/env bash
# The whole process during a headless 1080 x 1920 winding run: 120 frames to reach the game
# screen, then a finger held and dragged across the coil (600 frames in all). Prints the process's
# CPU time (every thread: the software rasteriser's included), wall time and peak memory, each per
# frame where that applies, and the game's own frame times from its report.
#   bench/app/headless_winding.sh [BINARY] [RUNS]
# BINARY defaults to build/release/spoolwright; RUNS (default 3) runs are made one after another.
# With SHOT=FILE set, the last run's picture of the winding (taken at its end) is kept there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
app="${1:-build/release/spoolwright}"
runs="${2:-3}"
frames=600
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for ((i = 1; i <= runs; i++)); do
  rm -rf "$work/data"
  (cd "$work" && /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$OLDPWD/$app" --headless --accept-consent --data-dir "$work/data" \
    --frames 120 --script "$here/winding.json" --report "$work/report.json" 2>"$work/log") ||
    { cat "$work/log" >&2; exit 1; }
  read -r user sys wall rss <"$work/time"
  python3 - "$user" "$sys" "$wall" "$rss" "$frames" "$work/report.json" <<'PY'
import json, sys
user, sys_, wall, rss, frames = map(float, sys.argv[1:6])
report = json.load(open(sys.argv[6]))
line = (f"cpu/frame {1000 * (user + sys_) / frames:.2f} ms (user {user:.2f} s, sys {sys_:.2f} s)  "
        f"wall/frame {1000 * wall / frames:.2f} ms  peak {rss / 1024:.0f} MiB")
t = report.get("frameTimes")
if t:
    w, m = t["wallMs"], t["mainThreadMs"]
    line += (f"  frames {t['frames']}: wall median {w['median']:.2f} p99 {w['p99']:.2f} max {w['max']:.1f} "
             f"(first {w['first']:.0f}); main thread median {m['median']:.2f} p99 {m['p99']:.2f} max {m['max']:.1f}")
print(line)
PY
done
if [[ -n "${SHOT:-}" ]]; then cp "$work/winding.png" "$SHOT"; fi
