#!/usr/bin/env python3
"""The running game kept across runs of the real program, under a real window
manager (openbox on the X server this runs in), with real key and pointer
events only, the board read off the screen and through the AT-SPI bus.

Usage: resume.py <executable> [screenshot folder]

A scored game on "Schwer": a round lost, two moves made in the next, the
window closed by its close box and "Ja"; started again, the same board and
counters. Then that round lost too, one move made in the round dealt after
it, and the program killed: started again, that round as it was dealt.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, click, frame_extents, gone, outer_rect, read_accessible, wait_for, window  # noqa: E402
from fairplay import board, keyboard_only, press, restart  # noqa: E402
from xboard import screenshot, sh  # noqa: E402


def seen(desk, shot=None):
    """The board off the screen and what a screen reader hears of it and of
    the counters."""
    time.sleep(0.5)
    target, field = board(desk, shot)
    names = sorted(n for n in read_accessible(desk.env)
                   if n.startswith(("Aufgabe ", "Spielfeld ", "Punkte: ", "Leben: ", "Züge: ")))
    return {"target": target, "field": field, "names": names}


def counter(state, label):
    return next(int(n.split(": ")[1]) for n in state["names"] if n.startswith(label + ": "))


def swap(field, target, real):
    """A swap that leaves the board unsolved: of two different colours when
    `real`, else of two equal ones (nine tiles in seven colours hold a pair),
    which changes nothing."""
    for a in range(1, 10):
        for b in range(a + 1, 10):
            if (field[a] != field[b]) != real:
                continue
            after = list(field)
            after[a], after[b] = after[b], after[a]
            if after != target:
                press(str(a), "space", str(b), "space")
                return after
    raise AssertionError("no swap leaves the board unsolved")


def recolour(field, target):
    """A recolour that leaves the board unsolved: of a tile that is right, or
    of any when none is."""
    c = next((i for i in range(1, 10) if field[i] == target[i]), 1)
    press(str(c), "space")
    after = list(field)
    after[c] = after[c] % 7 + 1
    return after


def lose_round(desk, state):
    """Plays out the moves left without solving, then acknowledges the loss."""
    field, target = list(state["field"]), state["target"]
    moves = counter(state, "Züge")
    assert moves % 2 == 0, "a recolour is due"
    for _ in range(moves // 2):
        field = swap(field, target, real=False)
        field = recolour(field, target)
    lost = window("^Information$", 15)  # "Leider haben Sie diese Spielrunde verloren."
    sh("xdotool", "windowactivate", "--sync", lost)
    press("Return")
    keyboard_only(desk)


def start_again(desk, shots, tag):
    old = desk.main
    wait_for("the old window stays", lambda: gone(old), 10)
    restart(desk)
    desk.close_info()
    keyboard_only(desk)
    return seen(desk, shots and os.path.join(shots, f"resume-{tag}.png"))


def close_by_the_close_box(desk):
    x, y, w, _ = outer_rect(desk.main)
    _, _, top, _ = frame_extents(desk.main)
    click(x + w - 12, y + top // 2)  # openbox puts the close box at the right end of the title bar
    question = window("^Best", 10)  # "Programm beenden?"
    sh("xdotool", "windowactivate", "--sync", question)
    press("Return")  # "&Ja", the default
    desk.procs[-1].wait(timeout=10)


def compare(before, after, what):
    problems = [f"{what}: the {k} was {before[k]}, is {after[k]}" for k in before if before[k] != after[k]]
    assert not problems, "\n".join(problems)


def resume(desk, shots):
    desk.close_info()
    keyboard_only(desk)
    press("alt+o", "g", "s")  # "&Optionen" > "Schwierigkeits&grad" > "&Schwer (20 Züge)"
    press("ctrl+n")
    dealt = seen(desk)
    assert counter(dealt, "Züge") == 20 and counter(dealt, "Leben") == 5, dealt["names"]
    lose_round(desk, dealt)

    state = seen(desk)
    assert counter(state, "Leben") == 4 and counter(state, "Züge") == 20, state["names"]
    field = swap(state["field"], state["target"], real=True)
    field = recolour(field, state["target"])
    left = seen(desk, shots and os.path.join(shots, "resume-closed.png"))
    assert left["field"] == field and counter(left, "Züge") == 18, left
    print("closed with", left["names"])
    close_by_the_close_box(desk)
    saved = os.path.join(desk.work, "game", "Spielstand.txt")
    assert os.path.exists(saved), "no game was kept"

    after = start_again(desk, shots, "after-close")
    compare(left, after, "after the close")

    # The kept game plays on: the round lost, the next one dealt and kept; a
    # move in it and the program killed loses that move only.
    lose_round(desk, after)
    dealt = seen(desk, shots and os.path.join(shots, "resume-dealt.png"))
    assert counter(dealt, "Leben") == 3 and counter(dealt, "Züge") == 20, dealt["names"]
    swap(dealt["field"], dealt["target"], real=True)
    moved = seen(desk)
    assert moved["field"] != dealt["field"], "the move did not show"
    desk.procs[-1].kill()
    desk.procs[-1].wait(timeout=10)

    after = start_again(desk, shots, "after-kill")
    compare(dealt, after, "after the kill")


def main():
    exe = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    desk = Desktop(exe, accessible=True)
    try:
        resume(desk, shots)
        print("resume ok")
    finally:
        desk.close()


if __name__ == "__main__":
    main()
