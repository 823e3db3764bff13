#!/usr/bin/env bash
# Peak resident memory of a game window under a virtual X server (Mesa's software GL is all it
# offers, as on a machine without a GPU driver), beside a headless run of the same script. The
# game opens its board (a fresh data folder, the tutorial marked done, Enter on the title) and
# quits at frame 300. Cases: "headless" (with a screenshot), "window" (the game's own choice of
# renderer), "software" (SDL's software renderer asked for, shown through X), "opengl" (SDL's
# GL renderer asked for). The binaries given run in alternation, so they share the machine's load.
#
#   bench/window_memory.sh [ROUNDS] [CASES] [PELLIX...]
#   e.g. bench/window_memory.sh 2 "headless window opengl" build/pellix /tmp/old/pellix
#
# Prints one line per run: binary, case, density, peak KB.
set -euo pipefail
rounds=${1:-2}
cases=${2:-headless window software opengl}
shift 2 || true
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=(build/pellix)

. "$(dirname "$0")/virtual_display.sh"
sleep 1

printf '@110 key down Return\n@112 key up Return\n@299 screenshot %s\n@300 quit\n' \
    "$work/shot.png" >"$work/script.txt"

run=0
for round in $(seq "$rounds"); do
    for density in normal double; do
        dpi=()
        [ "$density" = double ] && dpi=(--dpi 320)
        for c in $cases; do
            for bin in "${binaries[@]}"; do
                run=$((run + 1))
                env=(DISPLAY="$display" SDL_AUDIODRIVER=dummy)
                mode=()
                case $c in
                    headless) mode=(--headless) ;;
                    window) ;;
                    software) env+=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0) ;;
                    opengl) env+=(SDL_RENDER_DRIVER=opengl) ;;
                esac
                env "${env[@]}" /usr/bin/time -f "%M" -o "$work/peak" "$bin" "${mode[@]}" \
                    --tutorial-done --size 720x1280 "${dpi[@]}" --lang en \
                    --data-dir "$work/data$run" --service-dir "$work/service$run" \
                    --script "$work/script.txt" >/dev/null 2>"$work/err" ||
                    { echo "$bin $c $density failed: $(tail -3 "$work/err")" >&2; continue; }
                printf '%-28s %-9s %-7s %7d KB\n' "$bin" "$c" "$density" "$(tail -1 "$work/peak")"
            done
        done
    done
done
