#!/usr/bin/python3
"""Prints the accessibility tree of Brothwell's screens as a screen reader reads it over AT-SPI:
one line per object that is shown, with its role, its name, its description and the states that
matter (checked, selected, focused, disabled). Run through tests/a11y/atspi_dump, which starts
the bus, the application and an X server; the screens are reached by keyboard (xdotool)."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

STATES = [
    (Atspi.StateType.CHECKED, "checked"),
    (Atspi.StateType.SELECTED, "selected"),
    (Atspi.StateType.FOCUSED, "focused"),
    (Atspi.StateType.EXPANDED, "expanded"),
]

# (title, keys pressed before the dump). "tab-to:NAME" presses Tab until NAME has the focus;
# "wait-for:ROLE" waits until an object of that role is shown.
SCREENS = [
    ("Recipes", ["ctrl+1"]),
    ("Recipe 27 (search 'egg drop', Down, Enter)", ["ctrl+f", "type:egg drop", "Down", "Return"]),
    ("Cook mode (Tab to Start Cook Mode, Enter)", ["tab-to:Start Cook Mode", "Return"]),
    ("Cook mode, ingredients sheet", ["tab-to:Ingredients", "Return"]),
    ("Cook mode, leave question (Start, Escape)",
     ["Escape", "tab-to:Start", "space", "Escape", "wait-for:dialog"]),
    # Stopping the countdown leaves cook mode; Escape leaves the recipe.
    ("Sauces", ["tab-to:Stop and leave", "Return", "Escape", "ctrl+2"]),
    ("Favorites", ["ctrl+3"]),
    ("Shopping list", ["ctrl+4"]),
]


def find_app(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and name in (app.get_name() or "").lower():
            return app
    return None


def describe(node):
    states = node.get_state_set()
    flags = [label for state, label in STATES if states.contains(state)]
    if not states.contains(Atspi.StateType.ENABLED) and node.get_role_name() not in (
            "filler", "panel", "label", "heading", "static", "image", "frame", "window"):
        flags.append("disabled")
    text = node.get_role_name()
    name = node.get_name() or ""
    if name:
        text += ' "%s"' % name
    desc = node.get_description() or ""
    if desc:
        text += " (%s)" % desc
    if flags:
        text += " [" + ", ".join(flags) + "]"
    return text


def dump(node, depth=0, out=None):
    if node is None:
        return
    states = node.get_state_set()
    if depth > 0 and not states.contains(Atspi.StateType.SHOWING):
        return
    out.append("  " * depth + describe(node))
    for i in range(node.get_child_count()):
        dump(node.get_child_at_index(i), depth + 1, out)


def focused_names(app):
    """The names of every object that reports the focus (one, unless a container does too)."""
    names = []
    stack = [app]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if node.get_state_set().contains(Atspi.StateType.FOCUSED):
            names.append(node.get_name() or "")
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return names


def shown_role(node, role):
    if node is None:
        return False
    if node.get_role_name() == role and node.get_state_set().contains(Atspi.StateType.SHOWING):
        return True
    return any(shown_role(node.get_child_at_index(i), role) for i in range(node.get_child_count()))


def press(app, key):
    if key.startswith("type:"):
        subprocess.run(["xdotool", "type", "--delay", "60", key[5:]], check=True)
    elif key.startswith("tab-to:"):
        wanted = key[7:]
        for _ in range(60):
            if wanted in focused_names(app):
                return
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            time.sleep(0.3)
        print("!! could not reach %r by Tab" % wanted)
    elif key.startswith("wait-for:"):
        for _ in range(20):
            if shown_role(app, key[9:]):
                return
            time.sleep(0.25)
        print("!! no %s is shown" % key[9:])
    else:
        subprocess.run(["xdotool", "key", key], check=True)
    time.sleep(1.0)


def main():
    app = None
    for _ in range(60):
        app = find_app("brothwell")
        if app is not None:
            break
        time.sleep(0.5)
    if app is None:
        print("brothwell is not on the accessibility bus", file=sys.stderr)
        return 1
    # Without a window manager the window has the keyboard only when given it.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Brothwell$", "windowfocus", "--sync"],
                   check=False)
    time.sleep(1.0)
    for title, keys in SCREENS:
        for key in keys:
            press(app, key)
        time.sleep(1.5)
        lines = []
        dump(app, 0, lines)
        print("==== " + title)
        print("\n".join(lines))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
