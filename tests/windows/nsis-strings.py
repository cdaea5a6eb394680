#!/usr/bin/env python3
"""Prints the texts an NSIS installer or uninstaller shows: the UTF-16 strings of its header,
unpacked from the LZMA data that follows NSIS's first header, each ended by a NUL byte. With
--contains FILE it prints nothing and succeeds when the installer's data hold FILE's bytes.
Usage: nsis-strings.py EXE | nsis-strings.py --contains FILE EXE"""
import lzma
import struct
import sys

SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"


def lzma_block(data):
    props = data[0]
    filters = [{"id": lzma.FILTER_LZMA1, "dict_size": struct.unpack_from("<I", data, 1)[0],
                "lc": props % 9, "lp": props // 9 % 5, "pb": props // 45}]
    decoder = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=filters)
    return decoder.decompress(data[5:])


def unpacked(exe):
    """The header and, in a solid installer, the files after it."""
    data = open(exe, "rb").read()
    at = data.find(SIGNATURE)
    if at < 4:
        sys.exit(f"{exe}: no NSIS header")
    body = data[at + 24:]
    # Solid: one stream, the header first, after its length. Otherwise each block is its
    # length (the top bit set when packed) and then the block.
    try:
        return lzma_block(body)
    except lzma.LZMAError:
        length = struct.unpack_from("<I", body)[0] & 0x7FFFFFFF
        block = lzma_block(body[4:4 + length])
        return struct.pack("<I", len(block)) + block


def header(exe):
    data = unpacked(exe)
    return data[4:4 + struct.unpack_from("<I", data)[0]]


def main():
    if sys.argv[1] == "--contains":
        sys.exit(0 if open(sys.argv[2], "rb").read() in unpacked(sys.argv[3]) else 1)
    text = header(sys.argv[1])
    # After the header's flags, a table of (offset, count) for each of its blocks, in a 64-bit
    # installer a 64-bit offset and a 32-bit count: the fourth block is the string table, the
    # fifth the language tables that follow it.
    strings_at = struct.unpack_from("<Q", text, 4 + 3 * 12)[0]
    languages_at = struct.unpack_from("<Q", text, 4 + 4 * 12)[0]
    strings = text[strings_at:languages_at].decode("utf-16-le", "replace").split("\x00")
    out = sys.stdout.buffer
    for s in strings:
        # A licence page's text is led by its format (plain or RTF) as a control character.
        s = s.lstrip("\x01\x02\x11\x12")
        if s:
            out.write(s.encode("utf-8") + b"\x00")


main()
