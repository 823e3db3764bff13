#!/usr/bin/env bash
# Draws a spectrogram of every built clip and joins them into contact sheets, for looking at
# the sounds: effects, one sheet of all voices (a row per card, the first line of each kind),
# and the music and choir. Needs sox and ImageMagick's montage (scripts/setup installs both).
#
#   tools/soundgen/sound-pictures.sh [ASSET_DIR [OUT_DIR]]
#
# Writes OUT_DIR/effects.png, voices.png, music.png and the small docs/sound-sheet.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
ASSETS=${1:-build/assets}
OUT=${2:-build/spectrograms}
mkdir -p "$OUT/clips"

spectrogram() {  # FILE TITLE PNG WIDTH
    sox "$1" -n remix - spectrogram -x "$4" -y 129 -z 80 -t "$2" -o "$3"
}

effects=()
for f in "$ASSETS"/Audio/*.ogg; do
    name=$(basename "$f" .ogg)
    spectrogram "$f" "$name" "$OUT/clips/fx_$name.png" 240
    effects+=("$OUT/clips/fx_$name.png")
done
montage "${effects[@]}" -tile 6x -geometry +2+2 "$OUT/effects.png"

voices=()
for value in 0003 0006 0012 0024 0048 0096 0192 0384 0768 1536 3072 6144; do
    for kind in greeting idle interest no; do
        f="$ASSETS/Voices/${value}_${kind}_1.ogg"
        spectrogram "$f" "${value} ${kind}" "$OUT/clips/v_${value}_${kind}.png" 200
        voices+=("$OUT/clips/v_${value}_${kind}.png")
    done
done
montage "${voices[@]}" -tile 4x -geometry +2+2 "$OUT/voices.png"

music=()
for name in day night choirIntro choirLoop choirOutro; do
    spectrogram "$ASSETS/Music/$name.ogg" "$name" "$OUT/clips/m_$name.png" 600
    music+=("$OUT/clips/m_$name.png")
done
montage "${music[@]}" -tile 1x -geometry +2+2 "$OUT/music.png"

# The small sheet for the docs: every effect, the greeting of every card, day and night.
sheet=("${effects[@]}")
for value in 0003 0006 0012 0024 0048 0096 0192 0384 0768 1536 3072 6144; do
    sheet+=("$OUT/clips/v_${value}_greeting.png")
done
montage "${sheet[@]}" -tile 6x -geometry +1+1 -resize 50% "$OUT/sheet-small.png"
montage "$OUT/clips/m_day.png" "$OUT/clips/m_night.png" -tile 2x -geometry +1+1 -resize 50% \
    "$OUT/music-small.png"
montage "$OUT/sheet-small.png" "$OUT/music-small.png" -tile 1x -geometry +0+2 "$OUT/sheet.png"
convert "$OUT/sheet.png" -strip -resize 960x -colors 48 -depth 8 PNG8:docs/sound-sheet.png
echo "sound pictures: $OUT/{effects,voices,music}.png and docs/sound-sheet.png"
