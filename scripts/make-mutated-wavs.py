#!/usr/bin/env python3
"""Makes a corpus of WAV files with broken headers, the same files on every run.

Each source is a short tone made by sox in one of the formats the players take; from it come
copies with one byte of the format chunk set to 0x00 or 0xFF, and copies whose data size is set
to a few telling values. A copy equal to its source or to an earlier copy is left out.
Usage: make-mutated-wavs.py FOLDER   (writes FOLDER/*.wav and FOLDER/list.txt)
"""
import os
import struct
import subprocess
import sys
import tempfile

# name, sox's options for the output file, rate, channels
SOURCES = [
    ("u8_mono", ["-b", "8", "-e", "unsigned-integer"], 22050, 1),
    ("s16_stereo", ["-b", "16", "-e", "signed-integer"], 44100, 2),
    ("s24_stereo", ["-b", "24", "-e", "signed-integer"], 48000, 2),
    ("s32_mono", ["-b", "32", "-e", "signed-integer"], 32000, 1),
    ("float_mono", ["-b", "32", "-e", "floating-point"], 44100, 1),
    ("float_stereo", ["-b", "32", "-e", "floating-point"], 44100, 2),
    ("alaw_mono", ["-e", "a-law"], 8000, 1),
    ("ulaw_mono", ["-e", "u-law"], 8000, 1),
    # Four channels make sox write WAVE_FORMAT_EXTENSIBLE.
    ("extensible_quad", ["-b", "16", "-e", "signed-integer"], 44100, 4),
]
# Half a second, as long as the test sounds: a block align that overran a buffer did so only in
# files of that length.
SECONDS = "0.5"


def chunks(data):
    """(id, offset of the chunk's body, its size) for each chunk after the RIFF header."""
    at = 12
    while at + 8 <= len(data):
        cid = data[at:at + 4]
        size = struct.unpack_from("<I", data, at + 4)[0]
        yield cid, at + 8, size
        at += 8 + size + (size & 1)


def make_source(folder, name, options, rate, channels):
    path = os.path.join(folder, name + ".wav")
    subprocess.run(["sox", "-q", "-R", "-n", "-r", str(rate), "-c", str(channels), *options, path,
                    "synth", SECONDS, "sine", "440", "vol", "0.5"], check=True)
    with open(path, "rb") as f:
        return f.read()


def mutations(name, data):
    found = {c: (body, size) for c, body, size in chunks(data)}
    fmt_at, fmt_size = found[b"fmt "]
    data_at, data_size = found[b"data"]
    # Every byte of the basic format; of an extensible one also its size, valid bits, channel
    # mask and the format tag that opens its subformat.
    fmt_bytes = 16 if fmt_size < 40 else 26
    for i in range(min(fmt_bytes, fmt_size)):
        for value in (0x00, 0xFF):
            out = bytearray(data)
            out[fmt_at + i] = value
            yield f"{name}-fmt{i:02d}-{value:02x}", bytes(out)
    for label, size in (("zero", 0), ("one", 1), ("short", data_size - 1), ("double", data_size * 2),
                        ("max31", 0x7FFFFFFF), ("max32", 0xFFFFFFFF)):
        out = bytearray(data)
        struct.pack_into("<I", out, data_at - 4, size)
        yield f"{name}-data-{label}", bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-mutated-wavs.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seen = set()
    names = []

    def keep(name, data):
        if data in seen:
            return
        seen.add(data)
        with open(os.path.join(folder, name + ".wav"), "wb") as f:
            f.write(data)
        names.append(name + ".wav")

    with tempfile.TemporaryDirectory() as scratch:
        for name, options, rate, channels in SOURCES:
            data = make_source(scratch, name, options, rate, channels)
            seen.add(data)
            for mutated_name, mutated in mutations(name, data):
                keep(mutated_name, mutated)
            if name == "float_stereo":
                # Bytes 33-34 (the block align) set to 0x0100: a file that once killed a player.
                out = bytearray(data)
                out[32:34] = b"\x00\x01"
                keep(f"{name}-block-align-256", bytes(out))
    with open(os.path.join(folder, "list.txt"), "w") as f:
        f.write("".join(n + "\n" for n in names))
    print(f"{len(names)} files in {folder}")


if __name__ == "__main__":
    main()
