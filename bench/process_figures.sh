#!/usr/bin/env bash
# bench/process_figures.sh: whole-process figures of the level's real window on a virtual X
# server, each beside its baseline measured in the same run:
#   start-up to the first presented frame, against bench/bare_window (alternating runs, medians);
#   CPU per second standing and walking, from /proc (the X server's own beside it);
#   peak resident size, against the bare window plus the decoded size of every bitmap it loads.
# Usage: bench/process_figures.sh BUILD_DIR ASSETS_DIR [RUNS [SECONDS]]
set -euo pipefail
build=$(realpath "$1") assets=$(realpath "$2") runs=${3:-11} seconds=${4:-20}
source_dir=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d)
xvfb_pid="" game_pid="" keys_pid=""
cleanup() {
    for p in $keys_pid $game_pid $xvfb_pid; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so we know the X server's process too.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

# Nanoseconds a process has run on a CPU, all its threads together.
cpu_ns() {
    local pid=$1 total=0 t
    if compgen -G "/proc/$pid/task/*/schedstat" >/dev/null; then
        for t in /proc/"$pid"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done
    else
        local f
        read -ra f <"/proc/$pid/stat"
        total=$(((f[13] + f[14]) * 1000000000 / $(getconf CLK_TCK)))
    fi
    echo "$total"
}

# Percent of one core that each of the given processes used over the next SECONDS.
cpu_percent() {
    local pid before=() start end i=0
    for pid in "$@"; do before+=("$(cpu_ns "$pid")"); done
    start=$(date +%s%N)
    sleep "$seconds"
    end=$(date +%s%N)
    for pid in "$@"; do
        awk -v a="${before[$i]}" -v b="$(cpu_ns "$pid")" -v t=$((end - start)) 'BEGIN { printf "%.3f ", (b - a) * 100 / t }'
        i=$((i + 1))
    done
    echo
}

peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

wait_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Game$' | head -1
}

# ---- Start-up to the first presented frame ----------------------------------------------------
# The probe waits for a pixel of the window to show the colour the first frame has there.
: >"$work/empty.script"
(cd "$assets" && "$build/game-replay" "$work/empty.script" --shot "$work/first.png" >/dev/null)
px=417 py=240
game_colour=$(convert "$work/first.png" -format "%[hex:p{$px,$py}]" info: | cut -c1-6)
bare_colour=F0F0F0
bare_ms=() game_ms=() bare_cpu=() game_cpu=()
for i in $(seq "$runs"); do
    order=(bare game)
    [ $((i % 2)) -eq 0 ] && order=(game bare)
    for which in "${order[@]}"; do
        if [ "$which" = bare ]; then
            read -r wall cpu < <("$build/frame_probe" "$bare_colour" "$px" "$py" -- "$build/bare_window")
            bare_ms+=("$wall") bare_cpu+=("$cpu")
        else
            read -r wall cpu < <(cd "$assets" && "$build/frame_probe" "$game_colour" "$px" "$py" -- "$build/game")
            game_ms+=("$wall") game_cpu+=("$cpu")
        fi
    done
done
bare_start=$(printf '%s\n' "${bare_ms[@]}" | median)
game_start=$(printf '%s\n' "${game_ms[@]}" | median)
bare_start_cpu=$(printf '%s\n' "${bare_cpu[@]}" | median)
game_start_cpu=$(printf '%s\n' "${game_cpu[@]}" | median)

# ---- Peak resident size of the bare window ------------------------------------------------------
"$build/bare_window" &
bare_pid=$!
wait_window >/dev/null
sleep 1
bare_kib=$(peak_kib "$bare_pid")
kill "$bare_pid"
wait "$bare_pid" 2>/dev/null || true

# Decoded size of the bitmaps the level loads: 4 bytes a pixel, each distinct file once.
decoded_bytes=0
while read -r name; do
    read -r w h < <(od -An -t d4 -j 18 -N 8 "$assets/$name")
    decoded_bytes=$((decoded_bytes + w * ${h#-} * 4))
done < <(grep -o '"[^"]*\.bmp"' "$source_dir/game/Unit1.cpp" | tr -d '"' | sort -u)

# ---- CPU standing, then walking, and the peak resident size after both --------------------------
cd "$assets"
"$build/game" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(wait_window)
sleep 2
read -r stand_cpu stand_x < <(cpu_percent "$game_pid" "$xvfb_pid")
# Walking: D and A held in turn, so the hero keeps moving (and turning at walls).
(
    while true; do
        xdotool keydown --window "$window" d; sleep 1.5; xdotool keyup --window "$window" d
        xdotool keydown --window "$window" a; sleep 1.5; xdotool keyup --window "$window" a
    done
) &
keys_pid=$!
sleep 1
read -r walk_cpu walk_x < <(cpu_percent "$game_pid" "$xvfb_pid")
kill "$keys_pid"
wait "$keys_pid" 2>/dev/null || true
keys_pid=""
xdotool keyup --window "$window" d a 2>/dev/null || true
game_kib=$(peak_kib "$game_pid")
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

# ---- Report ---------------------------------------------------------------------------------------
allowed_kib=$((bare_kib + decoded_bytes / 1024 + 4096))
printf '\nWhole-process figures (%s runs for start-up, %s s per CPU figure, Xvfb 1280x800x24)\n' "$runs" "$seconds"
printf '%-36s %12s %14s %8s %s\n' figure value baseline ratio target
printf '%-36s %12s %14s %8s %s\n' "start-up to first frame, ms (median)" "$game_start" "$bare_start" \
    "$(ratio "$game_start" "$bare_start")" "<= 1.25 x bare window"
printf '%-36s %12s %14s %8s %s\n' "  CPU used by then, ms (median)" "$game_start_cpu" "$bare_start_cpu" \
    "$(ratio "$game_start_cpu" "$bare_start_cpu")" "(for the record: wall time waits on a busy machine)"
printf '%-36s %12s %14s %8s %s\n' "CPU standing, % of a core" "$stand_cpu" "-" "-" "< 0.3 (X server: $stand_x)"
printf '%-36s %12s %14s %8s %s\n' "CPU walking, % of a core" "$walk_cpu" "-" "-" "< 1 (X server: $walk_x)"
printf '%-36s %12s %14s %8s %s\n' "peak resident size, KiB" "$game_kib" "$((bare_kib + decoded_bytes / 1024))" \
    "$(ratio "$game_kib" "$((bare_kib + decoded_bytes / 1024))")" "<= $allowed_kib (bare $bare_kib + decoded $((decoded_bytes / 1024)) + 4096)"
printf 'start-up samples, ms: game %s | bare %s\n' "${game_ms[*]}" "${bare_ms[*]}"
printf 'CPU by the first frame, ms: game %s | bare %s\n' "${game_cpu[*]}" "${bare_cpu[*]}"
