#!/usr/bin/env bash
# One version everywhere: the project's, the package's, the manual pages', the metadata's, the
# README's, and the settings dialog's Ｖｅｒｓｉｏｎ page, which writes it in full-width digits.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tests/checks.sh"

version="$(sed -nE 's/^project\(mirtel VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")"
check "the project has a version ($version)" test -n "$version"
wide="$(python3 -c 'import sys; print("".join(chr(ord(c) + 0xFEE0) for c in sys.argv[1]))' "$version")"

check "the changelog's newest entry" grep -q "^mirtel ($version) " <(head -1 "$root/packaging/changelog")
check "the metainfo's release" grep -q "<release version=\"$version\"" "$root/packaging/io.github.mirtel.Mirtel.metainfo.xml"
check "the English manual page" grep -q "\"mirtel $version\"" "$root/packaging/mirtel.1"
check "the Japanese manual page" grep -q "\"mirtel $version\"" "$root/packaging/mirtel.ja.1"
check "the README's package name" grep -q "mirtel_${version}_amd64.deb" "$root/README.md"
check "no other version in the README" bash -c '! grep -E "mirtel_[0-9.]+_amd64" "$1" | grep -v "mirtel_$2_amd64" | grep -q .' _ "$root/README.md" "$version"
# The dialog's version line is one of the clock's texts, written once for both systems.
forms="$(grep -rl --include='*.ui' --include='*.rc' --include='user_texts.*' "Ｖｅｒ　" "$root" | grep -v '/build' || true)"
check "the texts show the version" test -n "$forms"
for f in $forms; do
  check "$(basename "$f") shows Ｖｅｒ　$wide" grep -q "Ｖｅｒ　$wide" "$f"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
