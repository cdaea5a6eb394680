#!/usr/bin/env bash
# Makes the WAV files the sound tests play, in every format the clock should take, and a few
# broken ones. Usage: make-test-wavs.sh FOLDER
set -euo pipefail
out=${1:?folder}
mkdir -p "$out"
cd "$out"

tone() { sox -q -n -r "$1" -c "$2" "${@:4}" "$3" synth 0.5 sine 440 vol 0.5; }
tone 22050 1 pcm_u8.wav -b 8 -e unsigned-integer
tone 44100 2 pcm_s16.wav -b 16 -e signed-integer
tone 48000 2 pcm_s24.wav -b 24 -e signed-integer
tone 32000 1 pcm_s32.wav -b 32 -e signed-integer
tone 44100 2 float32.wav -b 32 -e floating-point
tone 22050 1 ima_adpcm.wav -e ima-adpcm
tone 22050 1 ms_adpcm.wav -e ms-adpcm
tone 8000 1 mulaw.wav -e u-law
tone 8000 1 alaw.wav -e a-law
# Four channels make sox write WAVE_FORMAT_EXTENSIBLE.
tone 44100 4 extensible.wav -b 16 -e signed-integer

# Broken or odd files.
printf 'this is not a sound\n' > text.wav
: > empty.wav
mkdir -p directory.wav
head -c 20000 pcm_s16.wav > truncated.wav
# A header that claims 1 Hz: would convert to gigabytes if believed.
cp pcm_s16.wav one_hz.wav
printf '\x01\x00\x00\x00\x04\x00\x00\x00' | dd of=one_hz.wav bs=1 seek=24 conv=notrunc status=none
# Float64 is a format SDL does not take.
sox -q -n -r 8000 -c 1 -b 64 -e floating-point float64.wav synth 0.1 sine 440
# A hundred bytes that declare two gigabytes of 8 kHz samples: more than ten minutes.
{
  printf 'RIFF\x8c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00'
  printf 'data\xff\xff\xff\x7f'
  head -c 100 /dev/zero | tr '\0' '\200'
} > huge_declared.wav
