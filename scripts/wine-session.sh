# Sourced by the scripts that run Windows programs under Wine (on an X server they provide).
# start_wine_session makes, in a scratch folder, a fresh 64-bit Wine prefix that draws Japanese
# Windows' faces with the IPA fonts, and a private sound server whose null sink (mirtel_wine)
# gives Wine a wave output; all of it goes when the shell exits.
start_wine_session() {
  wine_scratch=$(mktemp -d)
  export WINEPREFIX="$wine_scratch/prefix"
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No prompt to fetch Mono or Gecko: nothing here uses either.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  # Wine writes its registry when its server ends; the server must end before the X server does.
  trap end_wine_session EXIT

  # Japanese Windows draws its MS faces at most sizes from 10 to 20 pixels from the bitmaps
  # they carry, unsmoothed. The IPA faces that stand in for them have none, and smoothed at 17,
  # 18, 20 and 23 pixels the thin middle of IPA P Mincho's long-vowel bar fades until "ー" reads
  # as two dashes. Wine takes its smoothing from fontconfig; unsmoothed, every stroke is whole.
  cat > "$wine_scratch/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
CONF
  export FONTCONFIG_FILE="$wine_scratch/fonts.conf"

  source "$(dirname "${BASH_SOURCE[0]}")/private-pulse.sh"
  start_private_pulse "$wine_scratch" mirtel_wine || exit 1
  wine_pulse=$private_pulse

  local start=$SECONDS
  wineboot --init >/dev/null 2>&1
  wineserver -w
  echo "Wine prefix made in $((SECONDS - start)) s: $WINEPREFIX"

  # Japanese Windows' faces, drawn with the IPA fonts.
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    printf '"%s"="%s"\r\n' \
      'MS UI Gothic' 'IPAPGothic' \
      'ＭＳ Ｐゴシック' 'IPAPGothic' \
      'ＭＳ ゴシック' 'IPAGothic' \
      'MS PGothic' 'IPAPGothic' \
      'MS Gothic' 'IPAGothic' \
      'ＭＳ Ｐ明朝' 'IPAPMincho' \
      'ＭＳ 明朝' 'IPAMincho' \
      'MS PMincho' 'IPAPMincho' \
      'MS Mincho' 'IPAMincho' \
      'MS Shell Dlg' 'IPAPGothic' \
      'MS Shell Dlg 2' 'IPAPGothic'
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$wine_scratch/fonts.reg"
  wine regedit /S "$(winepath -w "$wine_scratch/fonts.reg")" >/dev/null 2>&1
  wineserver -w
}

end_wine_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [ -n "${wine_pulse:-}" ] && kill "$wine_pulse" 2>/dev/null
  rm -rf "$wine_scratch"
}
