#!/usr/bin/env python3
"""Fair play in the real program under a real window manager (openbox on the
X server this runs in), with real key events only.

Usage: fairplay.py solvable|undo <executable> <board_solution_length> [screenshot folder]

  solvable  "Nur lösbare Aufgaben" switched on by keys; dealt "Schwer" rounds,
            read off the screen, can each be won within 20 moves (the game's
            own solver on the board read); the choice survives a restart and
            is written as the player left it
  undo      in practice, a swap and a recolour made by keys are taken back by
            Ctrl+Z and made again by Ctrl+Y and Ctrl+Shift+Z, as the board on
            the screen shows
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, window  # noqa: E402
from xboard import read_board, screenshot, sh  # noqa: E402

ROUNDS = 4


def press(*keys):
    for k in keys:
        sh("xdotool", "key", k)
        time.sleep(0.3)


def keyboard_only(desk):
    ox, oy = desk.client_origin()
    sh("xdotool", "mousemove", str(ox + 350), str(oy + 60))
    sh("xdotool", "windowactivate", "--sync", desk.main)


def board(desk, shot=None):
    ox, oy = desk.client_origin()
    return read_board(screenshot(shot), ox, oy)


def quit_game(desk):
    """Ctrl+Q and "&Ja"; returns the settings file the game left behind."""
    press("ctrl+q")
    question = window("^Best", 10)
    sh("xdotool", "windowactivate", "--sync", question)
    press("Return")
    desk.procs[-1].wait(timeout=10)
    with open(os.path.join(desk.work, "game", "Chromalia.ini")) as ini:
        return ini.read()


def restart(desk):
    exe = desk.procs[-1].args[0]
    desk.procs.append(subprocess.Popen([exe], cwd=os.path.dirname(exe), env=desk.env))
    desk.main = window("^Chromalia V1\\.0$")


def answer_yes(desk, title):
    question = window(title, 10)
    sh("xdotool", "windowactivate", "--sync", question)
    press("Return")
    sh("xdotool", "windowactivate", "--sync", desk.main)


def schwer_rounds_fit(desk, solver, shots, tag, running=False):
    """Deals ROUNDS "Schwer" rounds by keys and solves each board read off the
    screen; `running`: a game is on the board already, so every deal is asked."""
    press("alt+o", "g", "s")  # "&Optionen" > "Schwierigkeits&grad" > "&Schwer (20 Züge)"
    if running:
        answer_yes(desk, "^Warnung")  # the running game ends: "Fortfahren?"
    seen = []
    for n in range(ROUNDS):
        before = board(desk)
        press("ctrl+n")
        if n > 0 or running:
            answer_yes(desk, "^Best")  # "Möchten Sie das aktuelle Spiel wirklich abbrechen?"
        time.sleep(1)
        target, field = board(desk, shots and os.path.join(shots, f"{tag}-round{n + 1}.png"))
        assert (target, field) != before, f"round {n + 1} was not dealt"
        codes = lambda c: "".join(map(str, c[1:]))
        length = int(sh(solver, codes(target), codes(field)))
        print(f"{tag} round {n + 1}: target {codes(target)} field {codes(field)}: shortest solution {length}")
        seen.append(length)
    assert all(length <= 20 for length in seen), f"rounds beyond the budget of 20: {seen}"


def solvable(desk, solver, shots):
    desk.close_info()
    keyboard_only(desk)
    press("alt+o", "n")  # "&Optionen" > "&Nur lösbare Aufgaben"
    if shots:
        press("alt+o")
        screenshot(os.path.join(shots, "options-menu.png"))
        press("Escape", "Escape")  # the menu, then the menu bar's keyboard mode
    schwer_rounds_fit(desk, solver, shots, "first run")
    saved = quit_game(desk)
    assert "[OPTIONS]" in saved and "OnlySolvable=1" in saved, "the choice was not saved: " + saved
    assert "[PICS]" in saved, "the picture number was not saved: " + saved

    # A new run starts with the option on and the game left on the board:
    # its rounds fit, and switching it by keys now turns it off.
    restart(desk)
    desk.close_info()
    keyboard_only(desk)
    schwer_rounds_fit(desk, solver, shots, "second run", running=True)
    press("alt+o", "n")
    saved = quit_game(desk)
    assert "OnlySolvable=0" in saved, "the second run did not start with the option on: " + saved


def undo(desk, solver, shots):
    desk.close_info()
    keyboard_only(desk)
    press("alt+o", "g", "b")  # "&Optionen" > "Schwierigkeits&grad" > "Ü&ben"
    press("ctrl+n")
    time.sleep(1)
    target, dealt = board(desk, shots and os.path.join(shots, "undo-dealt.png"))
    a = 1
    b = next((j for j in range(2, 10) if dealt[j] != dealt[a]), None)
    assert b, "a board of one colour"
    swapped = list(dealt)
    swapped[a], swapped[b] = swapped[b], swapped[a]
    recoloured = list(swapped)
    recoloured[5] = recoloured[5] % 7 + 1

    def expect(field, what):
        time.sleep(0.5)
        seen = board(desk, shots and os.path.join(shots, f"undo-{what.replace(' ', '-')}.png"))[1]
        print(f"{what}: {''.join(map(str, seen[1:]))}")
        assert seen == field, f"{what}: the field shows {seen[1:]} instead of {field[1:]}"

    press(str(a), "space", str(b), "space")
    expect(swapped, "swap")
    if shots:
        press("alt+s")
        screenshot(os.path.join(shots, "game-menu.png"))
        press("Escape", "Escape")  # the menu, then the menu bar's keyboard mode
    press("ctrl+z")
    expect(dealt, "undo")
    press("ctrl+y")
    expect(swapped, "redo")
    press("5", "space")
    expect(recoloured, "recolour")
    press("ctrl+z")
    expect(swapped, "recolour undone")
    press("ctrl+shift+z")
    expect(recoloured, "recolour redone")
    press("ctrl+z", "ctrl+z", "ctrl+z")  # the third one finds nothing left to take back
    expect(dealt, "back at the deal")
    assert target == board(desk)[0], "the target changed"


def main():
    mode, exe, solver = sys.argv[1], sys.argv[2], sys.argv[3]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    desk = Desktop(exe)
    try:
        {"solvable": solvable, "undo": undo}[mode](desk, solver, shots)
        print(mode, "ok")
    finally:
        desk.close()


if __name__ == "__main__":
    main()
