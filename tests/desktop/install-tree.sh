#!/usr/bin/env bash
# Installs into a staging folder (DESTDIR) and checks the tree: every file in its place and
# nothing else, the desktop entry and the AppStream file valid, the icons of their sizes,
# the manual pages readable, and the data folder where the executable looks for it.
# Usage: install-tree.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

source "$(dirname "$0")/../checks.sh"

id=io.github.mirtel.Mirtel
sizes="16 22 24 32 48 64 128 256"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { echo "FAILED: cmake --install"; cat "$work/install.log"; exit 1; }
root="$work/stage"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

{
  echo usr/bin/mirtel
  echo "usr/$libdir/mirtel/sound-sdl.so"
  echo usr/share/applications/$id.desktop
  echo usr/share/doc/mirtel/changelog.gz
  echo usr/share/doc/mirtel/copyright
  for s in $sizes; do echo "usr/share/icons/hicolor/${s}x$s/apps/$id.png"; done
  echo usr/share/icons/hicolor/scalable/apps/$id.svg
  echo usr/share/man/ja/man1/mirtel.1.gz
  echo usr/share/man/man1/mirtel.1.gz
  echo usr/share/metainfo/$id.metainfo.xml
  echo usr/share/mirtel/Razeror.html
  for f in 正時の時報 十五分の時報 アラーム カウントダウン終了; do echo "usr/share/mirtel/sounds/$f.wav"; done
} | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
check "every file in its place and nothing else" diff -u "$work/expected" "$work/installed"

check "the executable is executable" test -x "$root/usr/bin/mirtel"
check "the data folder beside the executable's is share/mirtel" \
  test "$(realpath -m "$root/usr/bin/../share/mirtel")" = "$root/usr/share/mirtel"
check "the sound backend beside the executable's is $libdir/mirtel" \
  test "$(realpath -m "$root/usr/bin/../$libdir/mirtel/sound-sdl.so")" = "$root/usr/$libdir/mirtel/sound-sdl.so"
check "the executable does not load SDL before a sound" sh -c "! readelf -d '$root/usr/bin/mirtel' | grep -q 'libSDL2'"
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$id.desktop"
check "appstreamcli validate --no-net" appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml"
check "the desktop entry names its icon by the id" grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop"
check "the desktop entry has a Japanese name and comment" \
  sh -c "grep -q '^Name\[ja\]=' '$root/usr/share/applications/$id.desktop' && grep -q '^Comment\[ja\]=' '$root/usr/share/applications/$id.desktop'"
check "the metainfo launches the desktop entry" grep -q ">$id.desktop<" "$root/usr/share/metainfo/$id.metainfo.xml"
for s in $sizes; do
  check "icon ${s}x$s" sh -c "file '$root/usr/share/icons/hicolor/${s}x$s/apps/$id.png' | grep -q 'PNG image data, $s x $s, 8-bit/color RGBA'"
done
# As lintian reads them; groff cannot break Japanese lines, which lintian forgives too.
renders_cleanly() { # page, then a pattern of warnings to forgive
  local said
  said=$(cd "$(dirname "$1")/.." && LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=120 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null | grep -Ev "$2|^Reformatting|^\s*$")
  [ -z "$said" ] || { echo "$said" | head -5; return 1; }
}
check "English manual page renders without warnings" renders_cleanly "$root/usr/share/man/man1/mirtel.1.gz" '^$'
check "Japanese manual page renders without warnings" \
  renders_cleanly "$root/usr/share/man/ja/man1/mirtel.1.gz" "(cannot adjust|can't break) line"
check "the manual is self-contained" sh -c "! grep -Eiq '(src|href)=\"(https?:)?//' '$root/usr/share/mirtel/Razeror.html'"

exit $((failed > 0))
