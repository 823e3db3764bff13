#!/usr/bin/env bash
# The CPU an idle game window costs, under a virtual X server: the game opens its board (a fresh
# data folder, the tutorial marked done, Enter pressed on the title through XTest, as a player
# would: no script, so the window paces itself as a player's does) and is left alone; its CPU
# time is read from /proc over the measured seconds. Then four arrow keys, each after 3 s of
# idling, measure how long the window takes to show a changed picture after a key press. Renderers: "opengl" (Mesa's software GL, standing
# in for a GPU), "software" (SDL's software renderer: our rasterizer) and "software-sdl" (the
# same window drawn by SDL's own software geometry, the old path).
#
#   bench/idle_window.sh [BUILD_DIR] [SECONDS] [SIZES] [RENDERERS]
#   e.g. bench/idle_window.sh build 60 "720x1280 1920x1080 2560x1440" "opengl software"
#   SEED=N in the environment deals the same board in every run (to compare two builds' keys).
#
# Prints one line per run: renderer, size, CPU seconds, share of one core (and the part of it
# spent on the GL driver's own threads), then the latencies.
# Needs a C compiler and Xlib's and XTest's headers (scripts/setup).
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
sizes=${3:-720x1280 1920x1080 2560x1440}
renderers=${4:-opengl software software-sdl}
settle=8  # the deal and the first animations end before measuring

clock_ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The CPU of the GL driver's own threads (Mesa's llvmpipe rasterizes on them): on a machine with
# a GPU that work is the GPU's.
driver_ticks() {
    local t=0 f line
    for f in /proc/"$1"/task/*/stat; do
        read -r line <"$f" 2>/dev/null || continue
        case $line in
            *"(llvmpipe"*) set -- ${line##*) }; t=$((t + ${12} + ${13})) ;;
        esac
    done
    echo "$t"
}

. "$(dirname "$0")/virtual_display.sh"
cc -O2 -o "$work/x_key" "$(dirname "$0")/x_key.c" -lX11 -lXtst
sleep 1

for renderer in $renderers; do
    for size in $sizes; do
        env=(DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1)
        case $renderer in
            opengl) env+=(SDL_RENDER_DRIVER=opengl) ;;
            software) env+=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0) ;;
            software-sdl) env+=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 PELLIX_SOFTWARE_DRAW=sdl) ;;
        esac
        data="$work/data-$renderer-$size"
        env "${env[@]}" "$build/pellix" ${SEED:+--seed "$SEED"} --tutorial-done --size "$size" --lang en --player Idle \
            --data-dir "$data" --service-dir "$work/service" >/dev/null 2>"$work/err.txt" &
        game=$!
        # Enter on the title once it takes input (the window is found by its title first).
        DISPLAY="$display" "$work/x_key" Pellix >/dev/null 2>&1 || true
        sleep 2
        DISPLAY="$display" "$work/x_key" Pellix Return || true
        sleep "$settle"
        if ! kill -0 "$game" 2>/dev/null; then
            echo "$renderer $size: the game ended early: $(tail -3 "$work/err.txt")" >&2
            continue
        fi
        before=$(cpu_ticks "$game")
        driver_before=$(driver_ticks "$game")
        sleep "$seconds"
        after=$(cpu_ticks "$game")
        driver_after=$(driver_ticks "$game")
        latency=$(DISPLAY="$display" "$work/x_key" --latency Pellix 3 Left Up Right Down | tr '\n' ' ')
        kill "$game"
        wait "$game" 2>/dev/null || true
        awk -v r="$renderer" -v s="$size" -v t=$((after - before)) -v hz="$clock_ticks" \
            -v d=$((driver_after - driver_before)) -v sec="$seconds" -v lat="$latency" 'BEGIN {
                printf "%-13s %-10s %6.2f s CPU in %d s: %5.2f %% of a core (GL driver threads %4.2f %%); key to picture: %s\n",
                r, s, t / hz, sec, 100 * t / hz / sec, 100 * d / hz / sec, lat }'
    done
done
