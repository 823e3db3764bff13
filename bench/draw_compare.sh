#!/usr/bin/env bash
# Screenshots of one board (every rank) drawn headless by our rasterizer and by SDL's own
# software geometry (PELLIX_SOFTWARE_DRAW=sdl), and, with a virtual X server, by an accelerated
# window (Mesa's software GL), compared pixel by pixel at several sizes (pellix_picture_diff).
#
#   bench/draw_compare.sh [BUILD_DIR] [OUT_DIR] [SIZES]
#
# OUT_DIR keeps the pictures and their marks (yellow: differs within a one-pixel shift; red:
# beyond).
set -euo pipefail
build=${1:-build}
out=${2:-$(mktemp -d)}
sizes=${3:-720x1280 1920x1080 2560x1440}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() {  # FILE SHOT: the title's Enter, the board, a screenshot once the cards settled
    printf '@110 key down Return\n@112 key up Return\n@150 board 1 2 3 6 12 24 48 96 192 384 768 1536 3072 6144 3 0 next 2\n@240 screenshot %s\n@241 quit\n' "$2" >"$1"
}
shoot() {  # NAME SIZE ENV...: a headless screenshot
    local name=$1 size=$2
    shift 2
    local data="$work/data-$name-$size"
    script "$work/$name-$size.txt" "$out/$name-$size.png"
    env "$@" "$build/pellix" --headless --tutorial-done --lang en --seed 1 --size "$size" \
        --data-dir "$data" --service-dir "$work/service" --script "$work/$name-$size.txt" \
        >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt" >&2; return 1; }
}

window=""
if command -v xvfb-run >/dev/null; then window=yes; fi
for size in $sizes; do
    shoot ours "$size" PELLIX_SOFTWARE_DRAW=
    shoot sdl "$size" PELLIX_SOFTWARE_DRAW=sdl
    echo "ours against SDL's geometry:  $("$build/pellix_picture_diff" "$out/ours-$size.png" "$out/sdl-$size.png" "$out/marks-ours-sdl-$size.png")"
    if [ -n "$window" ]; then
        script "$work/gl-$size.txt" "$out/gl-$size.png"
        LIBGL_ALWAYS_SOFTWARE=1 SDL_RENDER_DRIVER=opengl xvfb-run -a -s "-screen 0 2600x2000x24" \
            "$build/pellix" --tutorial-done --lang en --seed 1 --size "$size" \
            --data-dir "$work/data-gl-$size" --service-dir "$work/service" \
            --script "$work/gl-$size.txt" >/dev/null 2>&1
        echo "GL window against ours:       $("$build/pellix_picture_diff" "$out/gl-$size.png" "$out/ours-$size.png" "$out/marks-gl-ours-$size.png")"
        echo "GL window against SDL's:      $("$build/pellix_picture_diff" "$out/gl-$size.png" "$out/sdl-$size.png" "$out/marks-gl-sdl-$size.png")"
    fi
done
echo "pictures in $out"
