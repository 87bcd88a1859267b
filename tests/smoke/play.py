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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xboard import FIELD, TARGET, read_board, screenshot, sh  # noqa: E402


def window(name, timeout=20):
    out = sh("timeout", str(timeout), "xdotool", "search", "--sync", "--onlyvisible", "--name", name, check=False)
    return out.splitlines()[0] if out else None


def geometry(win):
    vals = dict(line.split("=") for line in sh("xdotool", "getwindowgeometry", "--shell", win).splitlines())
    return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])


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
