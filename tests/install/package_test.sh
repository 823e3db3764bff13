#!/usr/bin/env bash
# Builds the Debian package with cpack, checks its dependencies and contents, unpacks it into a
# fresh root and runs the unpacked game from outside the source tree.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v $tool >/dev/null || { echo "$tool missing: package not built"; exit 77; }
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
deb=$(ls "$work"/out/pellix_*.deb)

# The libraries the binary links, each as a versioned dependency found by dpkg-shlibdeps, and
# every one of them a package this machine has. The C++ runtime is linked into the binary (it
# starts faster), so libstdc++6 is none of them.
depends=$(dpkg-deb -f "$deb" Depends)
[[ ", $depends" != *", libstdc++6 "* ]] || fail "Depends names libstdc++6, linked in: $depends"
for lib in libc6 libsdl2-2.0-0 libfreetype6 libfribidi0 libsqlite3-0 libsndfile1; do
  [[ ", $depends" == *", $lib (>= "[0-9]* ]] || fail "Depends lacks a versioned $lib: $depends"
done
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  name=$(echo "$entry" | awk '{print $1}')
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    fail "dependency $name is not installed here"
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "not in the games section"

root=$work/root
dpkg-deb -x "$deb" "$root"
id=org.pellix.Pellix
for f in usr/bin/pellix usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/man/man6/pellix.6 usr/share/icons/hicolor/512x512/apps/$id.png \
         usr/share/pellix/Localization/English.json usr/share/doc/pellix/copyright \
         usr/share/pellix/Atlases/pellixAtlasCards_2x.0.png usr/share/pellix/Atlases/PellixAtlas.png; do
  [[ -s $root/$f ]] || fail "$f not in the package"
done
if dpkg-deb -c "$deb" | grep -q "$build"; then fail "the package holds build paths"; fi
# An atlas image kept in strips is not also there whole (a stale file the game never reads).
for strip in "$root"/usr/share/pellix/Atlases/*.0.png; do
  if [[ -e ${strip%.0.png}.png ]]; then fail "${strip##*/} has a whole image beside it"; fi
done
# Every file the copyright names is in the package (a renamed font or folder must follow there).
while read -r pattern; do
  compgen -G "$root/$pattern" >/dev/null || fail "copyright names $pattern, which is not in the package"
done < <(sed -n 's/^\(Files:\)\? \(usr\/[^ ]*\)$/\2/p' "$root/usr/share/doc/pellix/copyright")

home=$work/home
mkdir -p "$home"
(cd / && env -u PELLIX_ASSET_DIR HOME="$home" XDG_DATA_HOME="$home/data" \
   "$root/usr/bin/pellix" --headless --frames 10 --log-level info) 2>"$work/run.log" ||
  { cat "$work/run.log" >&2; fail "the unpacked game did not run"; }
grep -qF "Assets from $root/usr/share/pellix" "$work/run.log" ||
  { cat "$work/run.log" >&2; fail "the unpacked game did not use its packaged assets"; }
if grep -q '\[error\]' "$work/run.log"; then cat "$work/run.log" >&2; fail "errors in the run"; fi
echo "built $(basename "$deb") ($(du -h "$deb" | cut -f1)), unpacked and ran it"
