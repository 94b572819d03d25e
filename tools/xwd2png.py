#!/usr/bin/env python3
"""Turns an X window dump (xwd, 24 or 32 bits per pixel, as Xvfb writes them)
into a PNG: xwd -root -display :99 | tools/xwd2png.py shot.png"""
import struct
import sys
import zlib


def main():
    data = sys.stdin.buffer.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bpp, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]
    if bpp not in (24, 32):
        sys.exit(f"xwd2png: {bpp} bits per pixel is not handled")
    pixels = data[header_size + ncolors * 12:]
    step = bpp // 8
    rows = bytearray()
    for y in range(height):
        line = pixels[y * bytes_per_line: y * bytes_per_line + width * step]
        rows.append(0)
        if byte_order == 0:  # LSB first: B G R (x)
            out = bytearray(width * 3)
            out[0::3] = line[2::step]
            out[1::3] = line[1::step]
            out[2::3] = line[0::step]
        else:
            out = bytearray(width * 3)
            off = step - 3
            out[0::3] = line[off::step]
            out[1::3] = line[off + 1::step]
            out[2::3] = line[off + 2::step]
        rows += out

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
