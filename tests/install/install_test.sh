#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game from outside the source
# tree, with no asset variable set: it must find its assets in PREFIX/share/pellix.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.pellix.Pellix
for f in bin/pellix share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/pellix.6; do
  [[ -s $prefix/$f ]] || fail "$f not installed"
done
ls "$prefix"/share/pellix/Atlases/*.json >/dev/null 2>&1 || fail "no atlases in share/pellix"
ls "$prefix"/share/pellix/Localization/*.json >/dev/null 2>&1 || fail "no translations in share/pellix"
for size in 16 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -s $icon ]] || fail "no ${size}px icon"
  # PNG width and height: big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
                  awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "${size}px icon is ${w}x${h}"
done
grep -q '^\.TH PELLIX 6' "$prefix/share/man/man6/pellix.6" || fail "man page has no title"
grep -q '^\.B \\-\\-frames N' "$prefix/share/man/man6/pellix.6" || fail "man page lacks --frames"

home=$prefix/home
mkdir -p "$home"
log=$prefix/run.log
(cd / && env -u PELLIX_ASSET_DIR HOME="$home" XDG_DATA_HOME="$home/data" \
   "$prefix/bin/pellix" --headless --frames 10 --log-level info) 2>"$log" ||
  { cat "$log" >&2; fail "the installed game did not run"; }
grep -qF "Assets from $prefix/share/pellix" "$log" ||
  { cat "$log" >&2; fail "the installed game did not use its installed assets"; }
if grep -q '\[error\]\|Cannot load\|missing' "$log"; then
  cat "$log" >&2; fail "the installed game reported errors"
fi

# The desktop's own checkers, where installed (scripts/setup installs them).
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
  echo "desktop-file-validate or appstreamcli missing: files not validated"
  exit 77
fi
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed and ran from $prefix"
