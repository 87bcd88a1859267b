"""What the X tests share: running a command, a screenshot as a pixel
function, and the board of the main window read back from one."""
import os
import subprocess
import tempfile

# Top-left corners of the target and field tiles (1..9) and of the legend
# gems (1..7, at y 153) in the main window's client area.
TARGET = [None, (73, 172), (44, 225), (97, 225), (20, 277), (73, 277), (125, 277), (44, 330), (97, 330), (73, 382)]
FIELD = [None, (593, 172), (564, 225), (617, 225), (540, 277), (592, 277), (645, 277), (564, 330), (617, 330), (592, 382)]
LEGEND = [None, 232, 266, 301, 335, 369, 403, 437]


def sh(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout.strip()


def screenshot(path=None):
    """The whole screen as pixel(x, y) -> (r, g, b); also saved as a PNG at
    path when one is given. Straight to memory: parallel runs share no file."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    if path:
        with tempfile.NamedTemporaryFile(suffix=".ppm") as raw:
            raw.write(ppm)
            raw.flush()
            subprocess.run(["convert", raw.name, os.path.abspath(path)], check=False)
    # P6 header: magic, width, height, maxval, each followed by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    width = int(fields[1])
    data = ppm[pos + 1:]
    return lambda x, y: tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3])


def read_board(pixel, ox, oy):
    """Colour codes of the target and the field (index 1..9), each tile
    matched against the legend; (ox, oy) is the client area's origin."""
    def signature(left, top):
        return [pixel(ox + left + dx, oy + top + dy) for dy in range(8, 25, 2) for dx in range(8, 25, 2)]

    legend = {code: signature(LEGEND[code], 153) for code in range(1, 8)}

    def colour(left, top):
        sig = signature(left, top)
        scores = {code: sum(a == b for a, b in zip(sig, ref) if ref != (0, 0, 0)) for code, ref in legend.items()}
        return max(scores, key=scores.get)

    return [0] + [colour(*TARGET[c]) for c in range(1, 10)], [0] + [colour(*FIELD[c]) for c in range(1, 10)]
