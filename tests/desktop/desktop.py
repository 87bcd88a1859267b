#!/usr/bin/env python3
"""The real program under a real window manager: openbox on the X server this
runs in (xvfb-run starts one). Real pointer and key events only.

Usage: desktop.py centred|fixed|release|keys|unanswered|a11y <executable> [screenshot folder]

  centred  the main, info, highscore and full-size picture windows sit with
           their outer frame, title bar included, in the middle of the screen,
           each from the moment it is mapped (the main window on a busy machine)
  fixed    the main window keeps its 700 x 525 client area: the window manager
           can neither resize nor maximise it, but can still minimise it
  release  a right button pressed on any control of the main window and
           released over a field tile recolours that tile
  keys     a whole practice round played by keys alone: practice and a new
           game from the keyboard, the board read from the screen, digits to
           put the focus and Space for the due move; then Ctrl+Q quits
  unanswered  with a window manager that offers to tell a window's frame in
           advance and never does, the main and the info window still
           appear, in the middle of the screen (their client areas: nothing
           frames them)
  a11y     the board as a screen reader reads it through the AT-SPI bus:
           tile names before and after a deal and a move, the focus, the
           counters and the move that is due
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xboard import FIELD, read_board, screenshot, sh  # noqa: E402

CLIENT = (700, 525)


def wait_for(what, condition, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(what)


def window(name, timeout=20):
    def found():
        out = sh("xdotool", "search", "--onlyvisible", "--name", name, check=False)
        return out.splitlines()[0] if out else None
    return wait_for("no window " + name, found, timeout)


def gone(win):
    return not sh("xdotool", "search", "--onlyvisible", "--name", ".", check=False).split().count(win)


def client_rect(win):
    """Position on the screen and size of the client area (xdotool's position
    is off by the frame under a reparenting window manager; xwininfo's is not)."""
    info = sh("xwininfo", "-id", win)
    value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def frame_extents(win):
    """left, right, top, bottom as the window manager gives them."""
    out = sh("xprop", "-id", win, "_NET_FRAME_EXTENTS", check=False)
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    assert m, "the window manager gives no frame extents: " + out
    return tuple(int(v) for v in m.groups())


def outer_rect(win):
    x, y, w, h = client_rect(win)
    left, right, top, bottom = frame_extents(win)
    return x - left, y - top, w + left + right, h + top + bottom


def screen_size():
    m = re.search(r"dimensions:\s+(\d+)x(\d+)", sh("xdpyinfo"))
    return int(m.group(1)), int(m.group(2))


def click(x, y, button=1):
    sh("xdotool", "mousemove", str(x), str(y), "click", str(button))
    time.sleep(0.3)


def client_click(win, x, y, button=1):
    cx, cy, _, _ = client_rect(win)
    click(cx + x, cy + y, button)


def frame_positions(log):
    """Where each client window's frame was while mapped, in order, from the
    log of `xev -root -event substructure`: {client: [(x, y), ...]}."""
    frames, where, mapped, seen = {}, {}, set(), {}
    for event in log.split("\n\n"):
        kind = event.split(" ", 1)[0]
        target = re.search(r"event 0x[0-9a-f]+, window (0x[0-9a-f]+)", event)
        if not target:
            continue
        win = int(target.group(1), 16)
        if kind == "ReparentNotify":
            frames.setdefault(win, []).append(int(re.search(r"parent (0x[0-9a-f]+)", event).group(1), 16))
        elif kind == "ConfigureNotify":
            where[win] = tuple(int(v) for v in re.search(r"\((-?\d+),(-?\d+)\)", event).groups())
            if win in mapped:
                seen[win].append(where[win])
        elif kind == "MapNotify":
            mapped.add(win)
            seen.setdefault(win, []).append(where.get(win))
        elif kind == "UnmapNotify":
            mapped.discard(win)
    return {client: [p for f in parents for p in seen.get(f, [])] for client, parents in frames.items()}


class Desktop:
    """openbox, then the game from a private copy of its folder (it keeps its
    files beside itself). With `watch`, every move of a top-level window is
    logged from before openbox starts, and the game starts on a busy machine
    (two busy loops, until stop_load)."""

    def __init__(self, exe, accessible=False, watch=False, language="de", wm=True):
        self.work = tempfile.mkdtemp(prefix="chromalia-desktop-")
        self.procs = []
        self.load = []
        self.xev_log = os.path.join(self.work, "xev.log")
        # The game in one language whatever the machine's settings.
        self.env = dict(os.environ, HOME=self.work, XDG_CONFIG_HOME=os.path.join(self.work, ".config"),
                        XDG_DATA_HOME=os.path.join(self.work, ".local", "share"), SDL_AUDIODRIVER="dummy",
                        LANGUAGE=language)
        self.env.pop("QT_QPA_PLATFORM", None)  # a real window on this X server
        if accessible:
            self.start_accessibility_bus()
        if watch:
            with open(self.xev_log, "w") as log:
                self.procs.append(subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=log,
                                                   stderr=subprocess.DEVNULL))
        if wm:
            self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for("openbox did not start",
                     lambda: "window id" in sh("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))
        else:
            # The promise without anyone to keep it.
            sh("xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS")
        if watch:
            # The windows openbox makes show that the log has begun.
            wait_for("xev logs nothing", lambda: os.path.getsize(self.xev_log) > 0)
            self.load = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
        game = os.path.join(self.work, "game")
        os.mkdir(game)
        folder = os.path.dirname(os.path.abspath(exe))
        for name in os.listdir(folder):
            src = os.path.join(folder, name)
            if os.path.isfile(src) and (name == os.path.basename(exe) or "." in name):
                shutil.copy2(src, game)
        if language != "de":
            shutil.copytree(os.path.join(folder, "translations"), os.path.join(game, "translations"))
        self.procs.append(subprocess.Popen([os.path.join(game, os.path.basename(exe))], cwd=game, env=self.env))
        self.main = window("^Chromalia V1\\.0$")

    def start_accessibility_bus(self):
        """A private session bus with the accessibility bus on it, as a desktop
        with a screen reader has; the game reports to it unasked."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.env["XDG_RUNTIME_DIR"] = self.work
        # In a group of its own: the launcher's own bus daemon goes with it.
        self.procs.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                           env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           start_new_session=True))
        time.sleep(1)
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def close_info(self, title="^Programminfo$"):
        """The info window comes at the first activation; "Schließen" ends it."""
        info = window(title)
        time.sleep(0.5)
        client_click(info, 456 + 92, 312 + 24)
        wait_for("the info window did not close", lambda: gone(info), 10)
        return info

    def menu(self, title_x, *keys):
        """Opens a menu of the main window by its title and picks by access keys."""
        x, y, _, h = client_rect(self.main)
        menubar = h - CLIENT[1]
        click(x + title_x, y + menubar // 2)
        for k in keys:
            sh("xdotool", "key", k)
            time.sleep(0.3)

    def client_origin(self):
        """The top left of the 700 x 525 picture below the menu bar."""
        x, y, _, h = client_rect(self.main)
        return x, y + h - CLIENT[1]

    def stop_load(self):
        for proc in self.load:
            proc.kill()
            proc.wait()
        self.load = []

    def frame_positions(self):
        time.sleep(0.5)  # xev may lag behind
        with open(self.xev_log) as log:
            return frame_positions(log.read())

    def close(self):
        self.stop_load()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            if proc.args[0].endswith("at-spi-bus-launcher"):
                try:
                    os.killpg(proc.pid, 9)
                except ProcessLookupError:
                    pass
        shutil.rmtree(self.work, ignore_errors=True)


def centred(desk, shots):
    screen = screen_size()
    off = []

    def check_centred(name, win):
        x, y, w, h = outer_rect(win)
        want = ((screen[0] - w) // 2, (screen[1] - h) // 2)
        print(f"{name}: frame at {x},{y} size {w}x{h}, centred would be {want[0]},{want[1]}")
        if abs(x - want[0]) > 1 or abs(y - want[1]) > 1:
            off.append(name)

    info = window("^Programminfo$")
    time.sleep(1)
    desk.stop_load()
    check_centred("info window", info)
    windows = {"main window": desk.main, "info window": info}
    desk.close_info()
    time.sleep(0.5)
    check_centred("main window", desk.main)
    if shots:
        screenshot(os.path.join(shots, "main-centred.png"))

    desk.menu(22, "h")  # "&Spiel" > "&Highscore anzeigen"
    scores = window("^Highscore$", 10)
    windows["highscore window"] = scores
    time.sleep(1)
    check_centred("highscore window", scores)
    if shots:
        screenshot(os.path.join(shots, "highscore-centred.png"))
    client_click(scores, 360 + 24, 360 + 11)  # "OK"
    wait_for("the highscore window did not close", lambda: gone(scores), 10)

    ox, oy = desk.client_origin()
    click(ox + 225 + 124, oy + 188 + 124)  # the thumbnail
    full = window("^Vollbild", 10)
    windows["full-size picture window"] = full
    time.sleep(1)
    check_centred("full-size picture window", full)
    client_click(full, 300, 300)
    wait_for("the full-size picture window did not close", lambda: gone(full), 10)

    # No window may be moved once it is on the screen, however late the
    # window manager tells its frame.
    positions = desk.frame_positions()
    for name, win in windows.items():
        seen = positions.get(int(win))
        print(f"{name}: frame positions while mapped {seen}")
        if not seen:
            off.append(f"{name} (never seen mapped)")
        elif len(set(seen)) > 1:
            off.append(f"{name} (moved after it appeared)")
    assert not off, "not centred: " + ", ".join(off)


def unanswered(desk, shots):
    screen = screen_size()
    for name, win in (("main window", desk.main), ("info window", window("^Programminfo$"))):
        x, y, w, h = client_rect(win)
        want = ((screen[0] - w) // 2, (screen[1] - h) // 2)
        print(f"{name}: at {x},{y} size {w}x{h}, centred would be {want[0]},{want[1]}")
        assert abs(x - want[0]) <= 1 and abs(y - want[1]) <= 1, name + " not centred"


def fixed(desk, shots):
    desk.close_info()
    time.sleep(0.5)
    _, _, width, height = client_rect(desk.main)
    assert width == CLIENT[0] and height > CLIENT[1], f"client area {width}x{height}"
    actions = sh("xprop", "-id", desk.main, "_NET_WM_ALLOWED_ACTIONS")
    print(actions)
    assert "_NET_WM_ACTION_MINIMIZE" in actions, "the window can no longer be minimised"

    # A double click on the title bar maximises a window under openbox; an
    # Alt+right drag resizes it; so does the window's own resize request.
    x, y, w, h = outer_rect(desk.main)
    _, _, top, _ = frame_extents(desk.main)
    sh("xdotool", "mousemove", str(x + w // 2), str(y + top // 2), "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(1)
    cx, cy, _, _ = client_rect(desk.main)
    sh("xdotool", "mousemove", str(cx + 350), str(cy + 100), "keydown", "alt", "mousedown", "3")
    time.sleep(0.2)
    sh("xdotool", "mousemove", str(cx + 550), str(cy + 300))
    time.sleep(0.2)
    sh("xdotool", "mouseup", "3", "keyup", "alt")
    time.sleep(0.5)
    sh("xdotool", "windowsize", desk.main, "900", "700")
    time.sleep(1)
    if shots:
        screenshot(os.path.join(shots, "after-maximise.png"))
    state = sh("xprop", "-id", desk.main, "_NET_WM_STATE", check=False)
    size = client_rect(desk.main)[2:]
    print("after maximise and resize:", size, state)
    assert size == (width, height), f"the client area became {size[0]}x{size[1]}"
    assert "MAXIMIZED" not in state, state

    sh("xdotool", "windowminimize", desk.main)
    wait_for("the window manager could not minimise the window",
             lambda: "Iconic" in sh("xprop", "-id", desk.main, "WM_STATE", check=False), 5)


def release(desk, shots):
    desk.close_info()
    ox, oy = desk.client_origin()
    tile = lambda cell: (ox + FIELD[cell][0] + 16, oy + FIELD[cell][1] + 16)

    def gem(pixel, cell):
        left, top = ox + FIELD[cell][0], oy + FIELD[cell][1]
        return [pixel(left + dx, top + dy) for dy in range(4, 28, 2) for dx in range(4, 28, 2)]

    empty = gem(screenshot(), 5)
    for _ in range(5):
        # A busy machine may lose the first events: look whether the board was dealt.
        desk.menu(22, "n")  # "&Spiel" > "&Neu"
        time.sleep(1)
        if gem(screenshot(shots and os.path.join(shots, "dealt.png")), 5) != empty:
            break
    else:
        raise AssertionError("no game started")

    # Press on a counter panel, the thumbnail, the background, a legend gem
    # and the menu bar; release over field tile 5.
    menubar_y = client_rect(desk.main)[1] + (client_rect(desk.main)[3] - CLIENT[1]) // 2
    origins = {
        "counter panel": (ox + 584 + 52, oy + 480 + 18),
        "thumbnail": (ox + 225 + 124, oy + 188 + 124),
        "background": (ox + 350, oy + 100),
        "legend gem": (ox + 232 + 16, oy + 153 + 16),
        "menu bar": (ox + 500, menubar_y),
    }
    failed = []
    for name, (px, py) in origins.items():
        # A swap first (tiles 1 and 2), so that a recolour is due.
        click(*tile(1))
        click(*tile(2))
        time.sleep(0.3)
        before = gem(screenshot(), 5)
        sh("xdotool", "mousemove", str(px), str(py), "mousedown", "3")
        time.sleep(0.2)
        sh("xdotool", "mousemove", *map(str, tile(5)))
        time.sleep(0.2)
        sh("xdotool", "mouseup", "3")
        time.sleep(0.5)
        after = gem(screenshot(shots and os.path.join(shots, f"release-{name.replace(' ', '-')}.png")), 5)
        recoloured = after != before
        print(f"right press on the {name}, release over tile 5:", "recoloured" if recoloured else "nothing")
        if not recoloured:
            failed.append(name)
            click(*tile(5), button=3)  # the recolour that was due, to keep the turns in step
    assert not failed, "right release over a field tile ignored after a press on: " + ", ".join(failed)


def keys(desk, shots):
    desk.close_info()
    ox, oy = desk.client_origin()
    # The pointer out of the way: from here on only keys.
    sh("xdotool", "mousemove", str(ox + 350), str(oy + 60))
    press = lambda *k: [sh("xdotool", "key", x) or time.sleep(0.25) for x in k]
    sh("xdotool", "windowactivate", "--sync", desk.main)
    empty = read_board(screenshot(), ox, oy)
    press("alt+o", "g", "b")  # "&Optionen" > "Schwierigkeits&grad" > "Ü&ben"
    press("ctrl+n")
    time.sleep(1)
    target, field = read_board(screenshot(shots and os.path.join(shots, "keys-dealt.png")), ox, oy)
    assert (target, field) != empty, "no game started"
    print("target", target[1:], "field", field[1:])

    first = True
    for _ in range(80):
        if field == target:
            break
        # Nine tiles in seven colours hold a same-coloured pair: swapping it
        # is a legal move that changes nothing.
        a, b = next((i, j) for i in range(1, 10) for j in range(i + 1, 10) if field[i] == field[j])
        c = next(i for i in range(1, 10) if field[i] != target[i])
        press(str(a), "space", str(b), "space", str(c), "space")
        field[c] = field[c] % 7 + 1
        if field != target and first:
            time.sleep(0.3)
            seen = read_board(screenshot(shots and os.path.join(shots, "keys-first-moves.png")), ox, oy)[1]
            assert seen == field, f"the keys did not play as expected: {seen[1:]} instead of {field[1:]}"
            first = False
    assert field == target, "could not solve the board"
    # The victory video lasts about 11.5 s and closes its window itself; on a
    # slow machine (the sanitizer build beside other tests) it can take longer,
    # and until then its modal window holds the keys. Ctrl+Q is asked again
    # until the question comes.
    time.sleep(12)
    deadline = time.time() + 60
    while True:
        sh("xdotool", "windowactivate", desk.main, check=False)
        time.sleep(0.3)
        press("ctrl+q")
        try:
            question = window("^Best", 5)
            break
        except AssertionError:
            if time.time() > deadline:
                raise
    sh("xdotool", "windowactivate", "--sync", question)
    press("Return")  # "&Ja", the default
    game = desk.procs[-1]
    game.wait(timeout=10)
    with open(os.path.join(desk.work, "game", "Chromalia.ini")) as ini:
        saved = ini.read()
    assert "LastPicture=2" in saved, "the solved round did not advance the reward picture: " + saved


# Run by Debian's own Python, which has pyatspi: every accessible node of the
# game, by name, with its role, description and whether it has the focus.
READER = r"""
import json, pyatspi
app = next(a for a in pyatspi.Registry.getDesktop(0) if a and a.name == "Chromalia")
nodes = []
def walk(node, depth):
    if node is None or depth > 12:
        return
    nodes.append({"name": node.name, "role": node.getRoleName(), "description": node.description,
                  "focused": node.getState().contains(pyatspi.STATE_FOCUSED)})
    for child in node:
        walk(child, depth + 1)
walk(app, 0)
print(json.dumps(nodes))
"""


def read_accessible(env):
    for _ in range(5):
        out = subprocess.run(["/usr/bin/python3", "-c", READER], env=env, capture_output=True, text=True,
                             timeout=30)
        if out.returncode == 0:
            return {n["name"]: n for n in json.loads(out.stdout) if n["name"]}
        time.sleep(1)
    raise AssertionError("the accessible tree could not be read: " + out.stderr[-2000:])


COLOURS = [None, "Aqua", "Blau", "Gelb", "Grau", "Grün", "Rot", "Violett"]


def a11y(desk, shots):
    desk.close_info()
    ox, oy = desk.client_origin()
    sh("xdotool", "mousemove", str(ox + 350), str(oy + 60))
    sh("xdotool", "windowactivate", "--sync", desk.main)
    press = lambda *k: [sh("xdotool", "key", x) or time.sleep(0.3) for x in k]
    problems = []

    def expect(nodes, *names):
        for name in names:
            if name not in nodes:
                problems.append("no node named " + repr(name))

    nodes = read_accessible(desk.env)
    expect(nodes, "Spielfeld 3: leer", "Aufgabe 5: leer", "Punkte: 0", "Leben: 0", "Züge: 0")
    if "Spielfeld 3: leer" in nodes and nodes["Spielfeld 3: leer"]["role"] != "push button":
        problems.append("a field tile is a " + nodes["Spielfeld 3: leer"]["role"])
    if "Punkte: 0" in nodes and nodes["Punkte: 0"]["role"] != "label":
        problems.append("a counter is a " + nodes["Punkte: 0"]["role"])

    press("ctrl+n")
    time.sleep(1)
    target, field = read_board(screenshot(), ox, oy)
    nodes = read_accessible(desk.env)
    expect(nodes, *(f"Aufgabe {c}: {COLOURS[target[c]]}" for c in range(1, 10)))
    expect(nodes, *(f"Spielfeld {c}: {COLOURS[field[c]]}" for c in range(1, 10)))
    expect(nodes, "Punkte: 0", "Leben: 5", "Züge: 40")
    due = {n["description"] for n in nodes.values() if n["name"].startswith("Spielfeld ")}
    if due != {"Tauschen ist an der Reihe"}:
        problems.append(f"due move before the swap: {due}")

    # Keypad 7 and Space select tile 7; it has the focus and says so.
    press("KP_7", "space")
    time.sleep(0.5)
    nodes = read_accessible(desk.env)
    selected = f"Spielfeld 7: {COLOURS[field[7]]}, ausgewählt"
    expect(nodes, selected)
    focused = [n for n in nodes if nodes[n]["focused"]]
    if focused != [selected]:
        problems.append(f"focus on {focused} after selecting 7")

    # Up goes to 2; Space swaps: names follow the board, the count drops.
    press("Up", "space")
    time.sleep(0.5)
    field[2], field[7] = field[7], field[2]
    nodes = read_accessible(desk.env)
    expect(nodes, f"Spielfeld 2: {COLOURS[field[2]]}", f"Spielfeld 7: {COLOURS[field[7]]}", "Züge: 39")
    focused = [n for n in nodes if nodes[n]["focused"]]
    if focused != [f"Spielfeld 2: {COLOURS[field[2]]}"]:
        problems.append(f"focus on {focused} after the swap")
    due = {n["description"] for n in nodes.values() if n["name"].startswith("Spielfeld ")}
    if due != {"Umfärben ist an der Reihe"}:
        problems.append(f"due move after the swap: {due}")
    print("after the swap:", ", ".join(f"{n} [{v['role']}]" for n, v in nodes.items()
                                       if n.startswith(("Spielfeld", "Punkte", "Leben", "Züge"))))
    print("focus:", focused)

    # The question of a new game reads with its text and buttons.
    press("ctrl+n")
    time.sleep(1)
    nodes = read_accessible(desk.env)
    texts = [n for n in nodes if "abbrechen?" in n] + [n for n, v in nodes.items() if "abbrechen?" in v["description"]]
    print("question:", texts, [n for n, v in nodes.items() if v["role"] == "push button" and "Spielfeld" not in n])
    if not texts:
        problems.append("the question's text cannot be read")
    expect(nodes, "Ja", "Nein")
    press("Escape")
    assert not problems, "\n".join(problems)


def a11y_en(desk, shots):
    """The same board in English, as a reader hears it."""
    desk.close_info("^About Chromalia$")
    ox, oy = desk.client_origin()
    sh("xdotool", "mousemove", str(ox + 350), str(oy + 60))
    sh("xdotool", "windowactivate", "--sync", desk.main)
    problems = []

    def expect(nodes, *names):
        problems.extend("no node named " + repr(name) for name in names if name not in nodes)

    nodes = read_accessible(desk.env)
    expect(nodes, "Game", "Options", "Help", "Field 3: empty", "Target 5: empty", "Points: 0", "Lives: 0",
           "Moves left: 0", "Your task:", "Field:", "Left:")
    german = [n for n in nodes if any(w in n for w in ("Spiel", "Optionen", "Hilfe", "Punkte", "Leben", "Züge",
                                                        "Aufgabe", "leer"))]
    if german:
        problems.append(f"German names: {german}")

    sh("xdotool", "key", "ctrl+n")
    time.sleep(1)
    nodes = read_accessible(desk.env)
    expect(nodes, "Lives: 5", "Moves left: 40")
    due = {n["description"] for n in nodes.values() if n["name"].startswith("Field ")}
    if due != {"Next move: swap"}:
        problems.append(f"due move: {due}")

    sh("xdotool", "key", "ctrl+n")
    time.sleep(1)
    nodes = read_accessible(desk.env)
    texts = [n for n, v in nodes.items() if "abandon" in n or "abandon" in v["description"]]
    print("question:", texts, [n for n, v in nodes.items() if v["role"] == "push button" and "Field" not in n])
    if not texts:
        problems.append("the question's text cannot be read")
    expect(nodes, "Yes", "No")
    sh("xdotool", "key", "Escape")
    assert not problems, "\n".join(problems)


def main():
    mode, exe = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    desk = Desktop(exe, accessible=mode.startswith("a11y"), watch=mode == "centred",
                   language="en" if mode.endswith("_en") else "de", wm=mode != "unanswered")
    try:
        {"centred": centred, "fixed": fixed, "release": release, "keys": keys, "unanswered": unanswered,
         "a11y": a11y, "a11y_en": a11y_en}[mode](desk, shots)
        print(mode, "ok")
    finally:
        desk.close()


if __name__ == "__main__":
    main()
