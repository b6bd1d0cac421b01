#!/usr/bin/python3
"""The game as a screen reader meets it: an AT-SPI client (pyatspi) that reads the accessible
tree of the running program, chooses a level and plays level 1 with the keys alone, and listens
to what the program tells assistive technology.

Usage: a11y_client.py STATE_FILE X_WINDOW_ID. Run by e2e_a11y.sh, which starts the private
D-Bus session, the accessibility bus, the X server and the program. Keys go to the window with
xdotool; the program's state file says when blocks have landed. Prints the tree and the events
heard, and exits 1 with the reason on the first check that fails.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

STATE_FILE, WINDOW = sys.argv[1], sys.argv[2]
heard = []  # (event type, role of the source, name of the source, text or detail)


def fail(reason):
    print("FAIL: " + reason, file=sys.stderr)
    print("--- events heard last", file=sys.stderr)
    for e in heard[-25:]:
        print("  ", e, file=sys.stderr)
    sys.exit(1)


def pump_until(what, condition, seconds=10.0):
    """Lets the events in until condition() holds; fails when the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if condition():
            return
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        context.iteration(False) or time.sleep(0.01)


def state():
    fields = {}
    try:
        with open(STATE_FILE, encoding="utf-8") as f:
            for line in f:
                key, _, value = line.rstrip("\n").partition(":")
                fields[key] = value.strip()
    except OSError:
        pass
    return fields


def wait_state(**expected):
    def reached():
        s = state()
        return all(s.get(k) == str(v) for k, v in expected.items())

    pump_until("state " + str(expected), reached)


def key(*names, window=WINDOW):
    for name in names:
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", name], check=True,
                       timeout=10)


def role(o):
    return o.getRoleName()


def text_of(o):
    try:
        t = o.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def on_event(event):
    try:
        source = event.source
        detail = event.any_data if isinstance(event.any_data, (str, int)) else ""
        heard.append((event.type, role(source), source.name, detail))
    except Exception:  # a source gone meanwhile
        pass


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Bricktowers" and app.childCount > 0:
            return app
    return None


def child_named(parent, name):
    for i in range(parent.childCount):
        c = parent.getChildAtIndex(i)
        if c.name == name:
            return c
    fail("no child named %r under %s %r" % (name, role(parent), parent.name))


def print_tree(o, depth=0):
    print("%s[%s] %r" % ("  " * depth, role(o), o.name))
    for i in range(o.childCount):
        print_tree(o.getChildAtIndex(i), depth + 1)


def has_state(o, s):
    return o.getState().contains(s)


def heard_since(mark, kind, name=None, detail=None):
    return any(e[0].startswith(kind) and (name is None or e[2] == name) and
               (detail is None or e[3] == detail) for e in heard[mark:])


def say_events(title, mark):
    print("events heard: " + title)
    for e in heard[mark:]:
        if e[0].startswith(("object:text-changed", "object:property-change:accessible-name",
                            "object:state-changed:focused", "object:state-changed:checked",
                            "object:children-changed")):
            print("   %s  [%s] %r %r" % e)


def main():
    app = None
    pump_until("the program on the accessibility bus", lambda: find_app() is not None, 20)
    app = find_app()
    frame = app.getChildAtIndex(0)
    for kind in ("object:text-changed", "object:property-change:accessible-name",
                 "object:state-changed", "object:children-changed"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    wait_state(mode=3, level=1, moveNr=1)

    # --- The tree: roles and names.
    print("accessible tree:")
    print_tree(frame)
    if role(frame) != "frame" or frame.name != "Bricktowers-Puzzle":
        fail("the main window is %s %r, not the frame" % (role(frame), frame.name))
    modes = child_named(frame, "modes")
    levels = child_named(frame, "levels")
    board = child_named(frame, "board")
    moves = child_named(frame, "moves")
    message = child_named(frame, "message line")
    expected_children = [
        (modes, "radio button", ["play", "replay", "search", "select"]),
        (levels, "radio button", ["level %d" % n for n in range(1, 8)]),
        (board, "list item", ["stack 1 (red): orange, yellow", "stack 2 (orange): red, yellow",
                              "stack 3 (yellow): red, orange"]),
    ]
    for parent, child_role, names in expected_children:
        got = [(role(parent.getChildAtIndex(i)), parent.getChildAtIndex(i).name)
               for i in range(parent.childCount)]
        if got != [(child_role, n) for n in names]:
            fail("%s %r has children %s" % (role(parent), parent.name, got))
    if not has_state(modes.getChildAtIndex(3), pyatspi.STATE_CHECKED):
        fail("the select button is not checked at start-up")
    if not has_state(levels.getChildAtIndex(0), pyatspi.STATE_CHECKED):
        fail("the level 1 button is not checked at start-up")
    for name in ("open puzzle", "save puzzle", "print puzzle", "printer setup",
                 "maker's web address", "help", "statistics"):
        button = child_named(frame, name)
        actions = button.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if role(button) != "push button" or "Press" not in names:
            fail("%r is %s with actions %s" % (name, role(button), names))
    if role(message) != "status bar" or text_of(message) is None:
        fail("the message line is %s without text" % role(message))
    print("ok: the tree's roles and names")

    # --- Help, pressed through AT-SPI: the call returns at once, the window opens modal and
    # its page can be read.
    help_button = child_named(frame, "help")
    started = time.monotonic()
    help_button.queryAction().doAction(0)
    took = time.monotonic() - started
    if took > 1.0:
        fail("pressing help took %.1f s" % took)

    def help_window():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == "bricktowers help" and has_state(
                    w, pyatspi.STATE_SHOWING):
                return w
        return None

    pump_until("the help window", lambda: help_window() is not None)
    window = help_window()
    # Modal: a press on the main window is refused while the help window is open.
    child_named(levels, "level 2").queryAction().doAction(0)
    page = child_named(window, "help page")
    if page is None or not text_of(page):
        fail("the help page has no text")
    print("ok: help pressed in %.3f s, page text begins %r" % (took,
                                                                     text_of(page)[:40]))
    help_x = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "^bricktowers help$"], capture_output=True, text=True, timeout=10,
                            check=True).stdout.split()[0]
    key("Escape", window=help_x)
    pump_until("the help window to close", lambda: help_window() is None)
    if state().get("level") != "1":
        fail("a level button took a press while the help window was open")

    # --- A level chosen by keys: Tab to the level buttons, arrows, Space and Return.
    focused = lambda name: has_state(child_named(levels, name), pyatspi.STATE_FOCUSED)
    for _ in range(12):
        key("Tab")
        if focused("level 1"):
            break
    pump_until("the focus on level 1", lambda: focused("level 1"))
    key("Right")
    pump_until("the focus on level 2", lambda: focused("level 2"))
    key("space")
    wait_state(level=2)
    pump_until("four stacks", lambda: board.childCount == 4)
    key("Left", "Return")
    wait_state(level=1)
    pump_until("three stacks", lambda: board.childCount == 3)
    print("ok: level 2, then level 1 chosen by keys")

    # --- The play mode by keys: Shift+Tab to the mode buttons, whose focus starts on select.
    key("shift+Tab")
    mode_focused = lambda n: has_state(modes.getChildAtIndex(n), pyatspi.STATE_FOCUSED)
    pump_until("the focus on select", lambda: mode_focused(3))
    key("Home", "space")
    wait_state(mode=0, message="player searches for solution")
    pump_until("the play button checked",
               lambda: has_state(modes.getChildAtIndex(0), pyatspi.STATE_CHECKED))

    # A pick lifts blocks, and the stack says so.
    mark = len(heard)
    key("1")
    pump_until("stack 1 lifted", lambda: board.getChildAtIndex(0).name ==
               "stack 1 (red): orange, yellow; lifted: yellow")
    key("Escape")
    pump_until("stack 1 put back",
               lambda: board.getChildAtIndex(0).name == "stack 1 (red): orange, yellow")
    say_events("a pick and Esc", mark)

    # A refused move is heard on the message line.
    mark = len(heard)
    key("2", "2", "3")
    refusal = "lower block does not match the top of the destination"
    pump_until("the refusal heard",
               lambda: heard_since(mark, "object:text-changed:insert", "message line", refusal))
    wait_state(lastMove=0, animating=0)
    say_events("a refused move", mark)

    # A hint.
    mark = len(heard)
    key("h")
    pump_until("a hint heard", lambda: heard_since(mark, "object:text-changed:insert",
                                                   "message line") and
               text_of(message) not in ("", "looking for a hint..."), 30)
    say_events("a hint (" + text_of(message) + ")", mark)

    # Level 1 solved by keys.
    mark = len(heard)
    line = ["1-3-2", "2-1-2", "3-2-2", "1-2-1", "3-1-2", "2-3-2", "1-2-1"]
    made = []
    for move in line:
        src, dst, count = move.split("-")
        key(*([src] * int(count) + [dst]))
        made.append(move)
        wait_state(animating=0, lastMove=len(made))
    congratulations = "Solution found. Congratulations !"
    pump_until("the congratulations heard",
               lambda: heard_since(mark, "object:text-changed:insert", "message line",
                                   congratulations))
    pump_until("the moves panel's seven moves", lambda: moves.childCount == 7)
    names = [board.getChildAtIndex(i).name for i in range(3)]
    if names != ["stack 1 (red): red, red", "stack 2 (orange): orange, orange",
                 "stack 3 (yellow): yellow, yellow"]:
        fail("the solved board reads %s" % names)
    print("moves panel: %s" % [moves.getChildAtIndex(i).name for i in range(moves.childCount)])
    say_events("the solve", mark)
    print("ok: level 1 solved by keys, the congratulations heard")


main()
