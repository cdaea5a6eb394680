#!/usr/bin/env bash
# One licence everywhere: LICENSE holds the MIT licence, and every place that states a licence
# states that one, in the same words where it carries the text: the Debian copyright file, the
# AppStream metadata, the README, the manual, the Windows version resource and installer script; with
# --installed, the copyright file and the metadata as the .deb takes them from the install tree;
# with --windows, the built zip, mirtel.exe and the installer with its licence page.
# Usage: licence-everywhere.sh [--installed BUILD_DIR] [--windows WINDOWS_BUILD_DIR]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tests/checks.sh"
export LC_ALL=C.UTF-8

installed= windows=
while [ $# -gt 0 ]; do
  case $1 in
    --installed) installed=$(realpath "$2"); shift 2 ;;
    --windows) windows=$(realpath "$2"); shift 2 ;;
    *) echo "usage: $0 [--installed BUILD_DIR] [--windows WINDOWS_BUILD_DIR]" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

holder="Copyright (c) 2026-2027 The MIRTEL developers"
legal="$holder. MIT License."
# The MIT licence from "Permission is hereby granted" to its end, its white space folded into
# single spaces: the text as the Open Source Initiative and SPDX give it.
mit_sha256=fe2a9817987f862eaced948f0468c7f51d2fedfc48c5c505b246a49a3870e9a5

# Each place read adds "place: licence"; in the end they must all name one licence.
found=()
says() { found+=("$1: $2"); echo "  $1 says $2"; }
# The licence whose text stdin holds: MIT when its words are the MIT licence's.
licence_of_text() {
  local digest
  digest=$(sed -n '/^ *Permission is hereby granted/,$p' | tr -d '\r' | tr -s ' \n' '  ' |
           sed 's/^ //; s/ $//' | sha256sum | cut -d' ' -f1)
  if [ "$digest" = "$mit_sha256" ]; then echo MIT; else echo "another text ($digest)"; fi
}
# The DEP-5 licence names this project uses, as SPDX names them.
spdx_of() { case $1 in Expat) echo MIT ;; *) echo "$1" ;; esac; }
# A Debian copyright file: the Files: * paragraph's Copyright and License, one to a line, then
# the text of the stand-alone License paragraph it names, unindented.
read_copyright() {
  python3 - "$1" <<'EOF'
import re, sys
paragraphs = [p for p in re.split(r"\n\s*\n", open(sys.argv[1], encoding="utf-8").read()) if p.strip()]
def fields(p):
    out, name = {}, None
    for line in p.split("\n"):
        if line.startswith((" ", "\t")):
            out[name] += "\n" + (line[1:] if line.strip() != "." else "")
        else:
            name, _, value = line.partition(":")
            out[name] = value.strip()
    return out
parsed = [fields(p) for p in paragraphs]
everything = next(p for p in parsed if p.get("Files") == "*")
name = everything["License"].split("\n")[0]
text = next(p["License"].split("\n", 1)[1] for p in parsed if "Files" not in p and p.get("License", "").split("\n")[0] == name)
named = {n.strip() for p in parsed if "Files" in p for n in re.split(r" and | or ", p["License"].split("\n")[0])}
given = {p["License"].split("\n")[0] for p in parsed if "Files" not in p and "License" in p}
print(everything["Copyright"].split("\n")[0])
print(name)
print(" ".join(sorted(named - given)) or "-")
print(text)
EOF
}

echo "LICENSE"
check "LICENSE is headed MIT License" test "$(sed -n 1p "$root/LICENSE")" = "MIT License"
check "LICENSE names the holders: $holder" test "$(sed -n 3p "$root/LICENSE")" = "$holder"
says LICENSE "$(licence_of_text < "$root/LICENSE")"

check_copyright_file() { # file, place
  local parsed
  parsed=$(read_copyright "$1") || { check "$2 is machine-readable" false; return; }
  check "$2 names the holders" test "$(sed -n 1p <<<"$parsed")" = "${holder#Copyright (c) }"
  check "$2 gives the text of every licence it names" test "$(sed -n 3p <<<"$parsed")" = -
  check "$2 is in the machine-readable format" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$1"
  says "$2 (Files: *)" "$(spdx_of "$(sed -n 2p <<<"$parsed")")"
  says "$2 (its text)" "$(sed -n '4,$p' <<<"$parsed" | licence_of_text)"
}
echo "The Debian copyright file"
check_copyright_file "$root/packaging/copyright" "packaging/copyright"

metainfo_licence() { sed -nE "s|.*<$2>(.*)</$2>.*|\\1|p" "$1"; }
echo "The AppStream metadata"
metainfo="$root/packaging/io.github.mirtel.Mirtel.metainfo.xml"
says "the metadata's project_license" "$(metainfo_licence "$metainfo" project_license)"
# AppStream accepts only a few permissive licences for the metadata itself.
check "the metadata's own licence is one AppStream accepts" \
  grep -qxE 'FSFAP|CC0-1.0|MIT|0BSD' <<<"$(metainfo_licence "$metainfo" metadata_license)"

echo "The README"
# Every licence the README names, by the names licences go by.
readme_names=$(grep -oiE '\b(MIT|Expat|L?GPL[-0-9.+]*|BSD[-0-9a-z]*|Apache[-0-9.]*|MPL[-0-9.]*|CC[-0-9A-Z.]+|proprietary)\b' "$root/README.md" |
               sort -u | tr '\n' ' ' | sed 's/ $//')
check "the README says under which licence" grep -qiE 'released under the MIT licen[cs]e' "$root/README.md"
says "the README" "$readme_names"

echo "The manual"
manual_line=$(grep -E 'ライセンスで配布' "$root/data/Razeror.html")
check "the manual names the holders" grep -qF "$holder" <<<"$manual_line"
says "the manual" "$(grep -oE '[A-Za-z0-9.+-]+ ライセンスで配布' <<<"$manual_line" | sed 's/ .*//')"

echo "The Windows sources"
rc_line=$(sed -nE 's/.*VALUE "LegalCopyright", "(.*)".*/\1/p' "$root/app/windows/mirtel.rc")
check "mirtel.rc's LegalCopyright" test "$rc_line" = "$legal"
says "mirtel.rc's LegalCopyright" "$(grep -oE 'MIT' <<<"$rc_line")"
nsi_line=$(sed -nE 's/^!define COPYRIGHT_LINE "(.*)"/\1/p' "$root/packaging/windows/mirtel.nsi")
check "the installer's LegalCopyright" test "$nsi_line" = "$legal"
says "the installer's LegalCopyright" "$(grep -oE 'MIT' <<<"$nsi_line")"

stale=$(grep -rIilE 'LicenseRef-proprietary|all rights (are )?reserved|no licence has been granted' \
          "$root/LICENSE" "$root/README.md" "$root/packaging" "$root/app" "$root/data" 2>/dev/null)
check "no place still says the rights are reserved (${stale//$'\n'/ })" test -z "$stale"

if [ -n "$installed" ]; then
  echo "As the .deb takes them: cmake --install of $installed"
  if DESTDIR="$work/stage" cmake --install "$installed" --prefix /usr >"$work/install.log" 2>&1; then
    check "the package carries the copyright file as written" \
      cmp -s "$work/stage/usr/share/doc/mirtel/copyright" "$root/packaging/copyright"
    check_copyright_file "$work/stage/usr/share/doc/mirtel/copyright" "the package's copyright file"
    says "the package's metadata" \
      "$(metainfo_licence "$work/stage/usr/share/metainfo/io.github.mirtel.Mirtel.metainfo.xml" project_license)"
  else
    check "cmake --install" false
    cat "$work/install.log"
  fi
fi

if [ -n "$windows" ]; then
  echo "The Windows packages in $windows"
  version="$(sed -nE 's/^project\(mirtel VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")"
  zip="$windows/mirtel-$version-win64.zip"
  setup="$windows/mirtel-$version-setup.exe"
  in_zip() { python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' "$zip" "$1"; }
  check "the zip has the licence beside the program" \
    python3 -c 'import sys, zipfile; names = zipfile.ZipFile(sys.argv[1]).namelist(); sys.exit(not {"mirtel.exe", "LICENSE.txt"} <= set(names))' "$zip"
  says "the zip's LICENSE.txt" "$(in_zip LICENSE.txt | licence_of_text)"
  check "the zip's LICENSE.txt is LICENSE" cmp -s <(in_zip LICENSE.txt | tr -d '\r') "$root/LICENSE"
  check "the zip's COPYRIGHT.txt is the copyright file" \
    cmp -s <(in_zip COPYRIGHT.txt | tr -d '\r') "$root/packaging/copyright"
  legal_copyright() { # the LegalCopyright of an executable's version resource
    wrestool -x --raw -t16 "$1" 2>/dev/null | python3 -c '
import re, sys
m = re.search("LegalCopyright\x00+([^\x00]*)", sys.stdin.buffer.read().decode("utf-16-le", "replace"))
print(m.group(1) if m else "")'
  }
  for exe in "$windows/mirtel.exe" "$setup"; do
    said=$(legal_copyright "$exe")
    check "$(basename "$exe")'s version resource says: $legal" test "$said" = "$legal"
    says "$(basename "$exe")'s LegalCopyright" "$(grep -oE 'MIT' <<<"$said")"
  done
  page=$(python3 "$root/tests/windows/nsis-strings.py" "$setup" | tr -d '\r' | tr '\0' '\n' |
         sed -n '/^MIT License$/,/^SOFTWARE\.$/p')
  check "the installer's licence page names the holders" grep -qxF "$holder" <<<"$page"
  says "the installer's licence page" "$(licence_of_text <<<"$page")"
fi

licences=$(printf '%s\n' "${found[@]}" | sed 's/^.*: //' | sort -u)
check "one licence in ${#found[@]} places: ${licences//$'\n'/, }" test "$licences" = MIT

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
