#!/usr/bin/env bash
# Screenshots of the same scenes from two builds, compared pixel by pixel: a change to the
# software drawing path that should draw alike checks here that it does. Scenes: the title
# screen, a board with every rank, a card in mid-slide, the statistics screen and the "more"
# menu, day and night, at several sizes.
#
#   bench/draw_same.sh BUILD_A_PELLIX BUILD_B_PELLIX [OUT_DIR] [SIZES]
#
# Prints one line per picture (pellix_picture_diff's counts; "largest 0": identical) and ends
# non-zero when any differ.
set -euo pipefail
a=$1
b=$2
out=${3:-$(mktemp -d)}
sizes=${4:-720x1280 1080x1920 1920x1080 480x640}
diff=${PICTURE_DIFF:-$(dirname "$b")/pellix_picture_diff}  # or from another build
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

board='board 1 2 3 6 12 24 48 96 192 384 768 1536 3072 6144 3 0 next 2'
declare -A scenes=(
    [title]='@100 screenshot SHOT'
    [board]="@110 key down Return
@112 key up Return
@150 $board
@240 screenshot SHOT"
    [slide]="@110 key down Return
@112 key up Return
@150 $board
@240 key down Right
@242 key up Right
@244 screenshot SHOT"
    [stats]="@110 key down Return
@112 key up Return
@150 $board
@240 key down Tab
@242 key up Tab
@300 screenshot SHOT"
    [more]="@110 key down Return
@112 key up Return
@150 $board
@240 key down Escape
@242 key up Escape
@300 screenshot SHOT"
)

shoot() {  # BINARY NAME SCENE SIZE PALETTE
    local name=$2-$3-$4-$5
    printf '%s\n@+1 quit\n' "${scenes[$3]//SHOT/$out/$name.png}" >"$work/$name.txt"
    "$1" --headless --tutorial-done --lang en --seed 1 --size "$4" --palette "$5" \
        --data-dir "$work/data-$name" --service-dir "$work/service-$name" \
        --script "$work/$name.txt" >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt" >&2; return 1; }
}

differing=0
for size in $sizes; do
    for palette in day night; do
        for scene in "${!scenes[@]}"; do
            shoot "$a" a "$scene" "$size" "$palette"
            shoot "$b" b "$scene" "$size" "$palette"
            key=$scene-$size-$palette
            line=$("$diff" "$out/a-$key.png" "$out/b-$key.png" "$out/marks-$key.png")
            echo "$key: $line"
            [[ $line == *" largest 0" ]] || differing=1  # no channel of any pixel differs
        done
    done
done
echo "pictures in $out"
exit $differing
