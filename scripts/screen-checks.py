#!/usr/bin/env python3
"""What scripts/test-windows.sh and scripts/test-installed.sh look for in the
running program.

  screen-checks.py intro SHOT.xwd           the intro's gradient rows
  screen-checks.py reader SHOT.xwd SKIN.bin the reader, drawn on that skin
  screen-checks.py black SHOT.xwd           nothing drawn yet: the whole screen black
  screen-checks.py sound RAW CHANNELS       a disk-driver file growing with sound

SHOT is a screenshot of the whole screen (xwd -root). The 800 x 600 picture
stands in it as the host puts it: as large as fits with its 4:3 shape,
centred between black borders. Each check prints what it saw and exits 1
when that is not what it wants.
"""
import struct
import sys
import time

W, H = 800, 600


def read_xwd(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, ncolors = header[14:17], header[19]
    if bits_per_pixel != 32 or masks != (0xFF0000, 0x00FF00, 0x0000FF):
        sys.exit(f"unexpected screenshot format: {bits_per_pixel} bits, masks {masks}")
    offset = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"

    def pixel(x, y):
        return struct.unpack_from(order + "I", data, offset + y * bytes_per_line + 4 * x)[0] & 0xFFFFFF

    return width, height, pixel


def picture(path):
    """A function that reads picture pixel (x, y) from the screenshot, and the
    screenshot's border columns (left and right of the picture)."""
    sw, sh, pixel = read_xwd(path)
    if sw * H <= sh * W:
        pw, ph = sw, sw * H // W
    else:
        pw, ph = sh * W // H, sh
    px, py = (sw - pw) // 2, (sh - ph) // 2

    # The centre of each picture pixel's area on the screen, whatever the scale.
    def at(x, y):
        return pixel(px + (2 * x + 1) * pw // (2 * W), py + (2 * y + 1) * ph // (2 * H))

    borders = [pixel(x, y) for y in range(0, sh, 7) for x in list(range(0, px, 5)) + list(range(px + pw, sw, 5))]
    return at, borders, (sw, sh, px, py, pw, ph)


def most_common(values):
    counts = {}
    for v in values:
        counts[v] = counts.get(v, 0) + 1
    value = max(counts, key=counts.get)
    return value, counts[value] / len(values)


def check_intro(shot):
    at, borders, geometry = picture(shot)
    print(f"screen {geometry[0]}x{geometry[1]}, picture {geometry[4]}x{geometry[5]} at ({geometry[2]}, {geometry[3]})")
    faults = []
    if any(borders):
        faults.append("the borders beside the picture are not black")
    # Row 0 is black, rows 1..50 the blue 153 - 3y; stars may cross a few pixels.
    for y in range(0, 51):
        want = 0 if y == 0 else 153 - 3 * y
        value, share = most_common([at(x, y) for x in range(W)])
        if value != want or share < 0.9:
            faults.append(f"row {y}: {share:.0%} of it is #{value:06x}, want #{want:06x}")
    for fault in faults:
        print(fault)
    return not faults


def check_reader(shot, skin_path):
    skin = open(skin_path, "rb").read()
    palette, indices = skin[:768], skin[768:]
    at, _, _ = picture(shot)
    same = total = 0
    for y in range(0, H, 3):
        for x in range(0, W, 3):
            i = indices[y * W + x] * 3
            same += at(x, y) == (palette[i] << 16 | palette[i + 1] << 8 | palette[i + 2])
            total += 1
    # Buttons, menu, text and bars cover part of the skin, its frame stays: about
    # 80% of the reader shows it, some 45% of the (mostly black) intro.
    print(f"{same / total:.0%} of the picture shows the skin")
    return same / total >= 0.7


def check_black(shot):
    sw, sh, pixel = read_xwd(shot)
    lit = sum(pixel(x, y) != 0 for y in range(0, sh, 5) for x in range(0, sw, 5))
    print(f"{lit} of the sampled screen pixels are not black")
    return lit == 0


def check_sound(raw, channels):
    # The disk driver writes 44100 frames a second, or fewer when the machine is
    # busy (it waits a buffer's time after each buffer). Counted in the wrong
    # number of channels the rate would be half or twice that.
    def size():
        try:
            with open(raw, "rb") as f:
                return f.seek(0, 2)
        except OSError:
            return 0

    start, t0 = size(), time.monotonic()
    time.sleep(3)
    end, t1 = size(), time.monotonic()
    rate = (end - start) / (2 * channels) / (t1 - t0)
    with open(raw, "rb") as f:
        f.seek(max(0, end - 2 * 44100 * channels) // (2 * channels) * (2 * channels))
        block = f.read(2 * 44100 * channels)
    samples = struct.unpack(f"<{len(block) // 2}h", block[: len(block) // 2 * 2])
    rms = (sum(s * s for s in samples) / max(1, len(samples))) ** 0.5
    print(f"{rate:.0f} frames a second of {channels} channels, level {rms:.0f} (rms) in the last second")
    return 0.6 * 44100 < rate < 1.4 * 44100 and rms > 100


def main(args):
    checks = {"intro": check_intro, "reader": check_reader, "black": check_black, "sound": lambda r, c: check_sound(r, int(c))}
    if len(args) < 2 or args[0] not in checks:
        sys.exit(__doc__)
    return 0 if checks[args[0]](*args[1:]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
