#!/usr/bin/env python3
"""Plays a round of the real program on a real X server with real mouse and
key events: reads the dealt board from a screenshot, solves it in practice
mode, waits for the victory screen to close and checks that the next reward
picture was saved. Run inside Xvfb (smoke.sh does that)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

TARGET = [None, (73, 172), (44, 225), (97, 225), (20, 277), (73, 277), (125, 277), (44, 330), (97, 330), (73, 382)]
FIELD = [None, (593, 172), (564, 225), (617, 225), (540, 277), (592, 277), (645, 277), (564, 330), (617, 330), (592, 382)]
LEGEND = [None, 232, 266, 301, 335, 369, 403, 437]


def sh(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout.strip()


def window(name, timeout=20):
    out = sh("timeout", str(timeout), "xdotool", "search", "--sync", "--onlyvisible", "--name", name, check=False)
    return out.splitlines()[0] if out else None


def geometry(win):
    vals = dict(line.split("=") for line in sh("xdotool", "getwindowgeometry", "--shell", win).splitlines())
    return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])


def screenshot(path=None):
    # Straight to memory unless the picture is wanted: parallel runs share no file.
    if path:
        sh("import", "-window", "root", path)
        ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    else:
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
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


def click(x, y, button):
    sh("xdotool", "mousemove", str(x), str(y), "click", str(button))
    time.sleep(0.25)


def key(*keys):
    for k in keys:
        sh("xdotool", "key", k)
        time.sleep(0.3)


# Menu titles on the menu bar, from the window's left edge. An open menu grabs
# the keyboard, so its access keys arrive even where focus is unsure.
MENU_TITLES = {"Spiel": 22, "Optionen": 71, "Hilfe": 119}


def menu(x, y, title, *keys):
    click(x + MENU_TITLES[title], y + 8, 1)
    time.sleep(0.3)
    key(*keys)


def read_board(pixel, ox, oy):
    def signature(left, top):
        return [pixel(ox + left + dx, oy + top + dy) for dy in range(8, 25, 2) for dx in range(8, 25, 2)]

    legend = {code: signature(LEGEND[code], 153) for code in range(1, 8)}

    def colour(left, top):
        sig = signature(left, top)
        scores = {code: sum(a == b for a, b in zip(sig, ref) if ref != (0, 0, 0)) for code, ref in legend.items()}
        return max(scores, key=scores.get)

    target = [0] + [colour(*TARGET[c]) for c in range(1, 10)]
    field = [0] + [colour(*FIELD[c]) for c in range(1, 10)]
    return target, field


def main():
    exe = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    work = tempfile.mkdtemp(prefix="chromalia-play-")
    try:
        # A private copy of the program folder: the game keeps its files beside it.
        for name in os.listdir(os.path.dirname(exe)):
            src = os.path.join(os.path.dirname(exe), name)
            if os.path.isfile(src) and (name == "Chromalia" or "." in name):
                shutil.copy2(src, work)
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)  # a real window on this X server, not offscreen
        proc = subprocess.Popen([os.path.join(work, "Chromalia")], cwd=work, env=env)
        main_win = window("^Chromalia V1\\.0$")
        assert main_win, "main window did not appear"
        # No window manager here: give the window the focus one would give it.
        sh("xdotool", "windowfocus", "--sync", main_win)
        info = window("^Programminfo$", timeout=10)
        if info:
            x, y, _, _ = geometry(info)
            click(x + 456 + 92, y + 312 + 24, 1)  # "Schließen"
            time.sleep(0.5)
            sh("xdotool", "windowfocus", "--sync", main_win)
        x, y, w, h = geometry(main_win)
        ox, oy = x, y + (h - 525)  # the client area sits under the menu bar
        empty = screenshot()
        empty_tile = [empty(ox + TARGET[1][0] + dx, oy + TARGET[1][1] + 16) for dx in range(4, 28)]
        for attempt in range(5):
            # A busy machine may lose the first events: look whether the board
            # was dealt.
            sh("xdotool", "windowfocus", "--sync", main_win)
            sh("xdotool", "mousemove", str(ox + 350), str(oy + 100))
            menu(x, y, "Optionen", "g", "b")  # practice: no budget, no failed rounds
            menu(x, y, "Spiel", "n")
            time.sleep(1)
            pixel = screenshot(shots and os.path.join(shots, "dealt.png"))
            if [pixel(ox + TARGET[1][0] + dx, oy + TARGET[1][1] + 16) for dx in range(4, 28)] != empty_tile:
                break
        else:
            raise AssertionError("no game started")
        target, field = read_board(pixel, ox, oy)
        print("target", target[1:], "field", field[1:])

        for _ in range(80):
            if field == target:
                break
            # Nine tiles in seven colours hold a same-coloured pair: swapping it
            # is a legal move that changes nothing.
            a, b = next((i, j) for i in range(1, 10) for j in range(i + 1, 10) if field[i] == field[j])
            click(ox + FIELD[a][0] + 16, oy + FIELD[a][1] + 16, 1)
            click(ox + FIELD[b][0] + 16, oy + FIELD[b][1] + 16, 1)
            c = next(i for i in range(1, 10) if field[i] != target[i])
            click(ox + FIELD[c][0] + 16, oy + FIELD[c][1] + 16, 3)
            field[c] = field[c] % 7 + 1
        assert field == target, "could not solve the board"
        if shots:
            time.sleep(2)
            screenshot(os.path.join(shots, "victory.png"))
        # The victory video lasts about 11.5 s and closes its window itself.
        time.sleep(14)
        if shots:
            screenshot(os.path.join(shots, "next-round.png"))
        _, next_field = read_board(screenshot(), ox, oy)
        question = None
        for attempt in range(5):
            sh("xdotool", "windowfocus", "--sync", main_win)
            sh("xdotool", "mousemove", str(ox + 350), str(oy + 100))
            menu(x, y, "Spiel", "b")  # "&Beenden"
            question = window("^Best", timeout=5)
            if question:
                break
        assert question, "no exit question"
        sh("xdotool", "windowfocus", "--sync", question)
        key("Return")  # "Programm beenden?" -> "&Ja", the default
        proc.wait(timeout=10)
        with open(os.path.join(work, "Chromalia.ini")) as ini:
            saved = ini.read()
        print(saved.strip())
        assert "LastPicture=2" in saved, "the solved round did not advance the reward picture"
        print("solved round played through the real window")
    finally:
        if "proc" in locals() and proc.poll() is None:
            proc.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
