"""Reads 8-bit PNG files (grey, RGB, RGBA; not interlaced) into rows of RGB pixels, and compares two pictures
of one scene: enough for the browser test, on the standard library alone."""
import struct
import zlib


def read(path):
    """(width, height, rows): each row a bytes object of width * 3 RGB values."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        n, kind = struct.unpack('!I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            header = struct.unpack('!IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f'{path}: only 8-bit grey, RGB or RGBA PNG files without interlacing are read')
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xff
            elif kind == 2:
                line[x] = (line[x] + b) & 0xff
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 0xff
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        prev = line
        if channels == 3:
            rows.append(bytes(line))
        elif channels == 4:
            rows.append(bytes(v for k, v in enumerate(line) if k % 4 != 3))
        else:
            rows.append(bytes(v for v in line for _ in range(3)))
    return width, height, rows


def shrink(picture, width, height):
    """The picture averaged down to width x height (whole factors only)."""
    w, h, rows = picture
    fx, fy = w // width, h // height
    if fx * width != w or fy * height != h:
        raise ValueError(f'{w}x{h} does not shrink to {width}x{height} by a whole factor')
    out = []
    for y in range(height):
        line = bytearray(width * 3)
        for x in range(width):
            for ch in range(3):
                total = 0
                for dy in range(fy):
                    row = rows[y * fy + dy]
                    for dx in range(fx):
                        total += row[(x * fx + dx) * 3 + ch]
                line[x * 3 + ch] = total // (fx * fy)
        out.append(bytes(line))
    return width, height, out


def difference(a, b):
    """The mean absolute difference of two pictures of one size, from 0 (the same) to 1."""
    if a[0] != b[0] or a[1] != b[1]:
        raise ValueError(f'pictures of different sizes: {a[0]}x{a[1]} and {b[0]}x{b[1]}')
    total = sum(abs(p - q) for ra, rb in zip(a[2], b[2]) for p, q in zip(ra, rb))
    return total / (a[0] * a[1] * 3 * 255)
