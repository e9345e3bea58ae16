#!/usr/bin/python3
"""Reads Brothwell's accessibility tree over AT-SPI, as a screen reader does, while driving the
real window by keyboard (xdotool), and checks the roles and states that a screen-reader user
relies on: radio buttons for single choices, check boxes for the shopping lines, buttons with a
checked state for the hearts, page tabs that are selected, one focused object at a time, focus
inside a menu opened by keyboard, nothing hidden or without a role in the tree, and popup
children inside their popup. Run through atspi_check.sh, which starts the buses, the X server
and the program. Prints one line per check and "N passed, N failed" last."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
from atspi_dump import find_app  # noqa: E402

ST = Atspi.StateType
results = {"passed": 0, "failed": 0}


def check(ok, what, detail=""):
    if ok:
        results["passed"] += 1
        print("PASS  " + what)
    else:
        results["failed"] += 1
        print("FAIL  " + what + (" -- " + detail if detail else ""))
    sys.stdout.flush()
    return ok


# ---- the tree

def children(node):
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def walk(node):
    stack = [node]
    while stack:
        n = stack.pop()
        yield n
        stack.extend(reversed(children(n)))


def has(node, state):
    return node.get_state_set().contains(state)


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


def label(node):
    return "%s %r" % (node.get_role_name(), node.get_name() or "")


def find_all(root, name=None, role=None, prefix=None):
    out = []
    for n in walk(root):
        nm = n.get_name() or ""
        if name is not None and nm != name:
            continue
        if prefix is not None and not nm.startswith(prefix):
            continue
        if role is not None and n.get_role_name() != role:
            continue
        out.append(n)
    return out


def find_shown(root, name=None, role=None, prefix=None):
    return [n for n in find_all(root, name, role, prefix) if has(n, ST.SHOWING)]


def focused(app):
    return [n for n in walk(app) if has(n, ST.FOCUSED)]


def wait_for(condition, seconds=8.0):
    end = time.time() + seconds
    while True:
        value = condition()
        if value or time.time() > end:
            return value
        pump(0.2)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


# ---- the keyboard

def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.35)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)
    pump(0.5)


def tab_to(app, name, role=None, presses=60):
    """Presses Tab until an object named `name` has the keyboard focus."""
    for _ in range(presses):
        hit = [n for n in focused(app) if (n.get_name() or "") == name
               and (role is None or n.get_role_name() == role)]
        if hit:
            return hit[0]
        key("Tab")
    return None


# ---- checks shared by several screens

def check_one_focus(app, where, besides_dialog=False):
    nodes = focused(app)
    if besides_dialog:
        # A Qt Quick dialog's own item is the focus scope of everything in it: it reads as
        # focused whenever something inside is.
        nodes = [n for n in nodes if n.get_role_name() != "dialog"]
    check(len(nodes) == 1, "%s: exactly one object is focused" % where,
          "focused: " + ", ".join(label(n) for n in nodes))
    return nodes[0] if len(nodes) == 1 else None


def check_tree_clean(app, where):
    """Nothing hidden in the tree (a hidden item has no extents and is not showing), and no
    object whose role a screen reader cannot name."""
    hidden = [n for n in walk(app) if n.get_role_name() != "application"
              and not has(n, ST.SHOWING) and extents(n)[2:] == (0, 0)]
    check(not hidden, "%s: no hidden object in the tree" % where,
          "%d hidden, e.g. " % len(hidden) + ", ".join(label(n) for n in hidden[:6]))
    unknown = [n for n in walk(app) if n.get_role_name() in ("unknown", "invalid")]
    check(not unknown, "%s: every object has a known role" % where,
          ", ".join(label(n) for n in unknown[:6]))


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def check_popup_bounds(dialog, frame, where):
    """The popup lies in the window, and each of its controls inside it and smaller than it."""
    box = extents(dialog)
    check(inside(box, extents(frame)), "%s: the dialog lies in the window" % where,
          "dialog %s, window %s" % (box, extents(frame)))
    bad = []
    for n in walk(dialog):
        if n is dialog or not has(n, ST.SHOWING):
            continue
        if n.get_role_name() in ("push button", "combo box", "text", "spin button", "check box"):
            e = extents(n)
            if not inside(e, box) or (e[2] >= box[2] and e[3] >= box[3]):
                bad.append("%s at %s" % (label(n), e))
    check(not bad, "%s: the dialog's controls report their own place" % where,
          "dialog at %s; " % (box,) + "; ".join(bad[:4]))


def radio_states(nodes):
    return {n.get_name(): (n.get_role_name(), has(n, ST.CHECKED)) for n in nodes}


# ---- the screens

def recipes_grid(app):
    key("ctrl+1")
    pump(1.0)
    styles = ["All styles", "Asian Classics", "Spicy & Bold"]
    chips = [c for s in styles for c in find_shown(app, name=s)]
    states = radio_states(chips)
    check(all(states.get(s, ("", False))[0] == "radio button" for s in styles),
          "style chips are radio buttons", str(states))
    check(states.get("All styles", ("", False))[1] and not states.get("Spicy & Bold", ("", True))[1],
          "the chosen style chip alone is checked", str(states))

    # Choosing a style changes each chip's checked state once, with no flicker.
    changes = []
    listener = Atspi.EventListener.new(
        lambda event: changes.append(((event.source.get_name() or ""), event.detail1)))
    listener.register("object:state-changed:checked")
    pump(0.5)
    if tab_to(app, "Spicy & Bold") is None:
        check(False, "Tab reaches the style chip 'Spicy & Bold'")
    else:
        del changes[:]
        key("space")
        pump(1.5)
        spicy = [d for n, d in changes if n == "Spicy & Bold"]
        every = [d for n, d in changes if n == "All styles"]
        check(spicy == [1] and every == [0], "choosing a style checks it and unchecks the old one, once each",
              "Spicy & Bold %s, All styles %s" % (spicy, every))
        states = radio_states([c for s in styles for c in find_shown(app, name=s)])
        check(states.get("Spicy & Bold", ("", False))[1] and not states.get("All styles", ("", True))[1],
              "the newly chosen style chip is checked", str(states))
        check_one_focus(app, "a style chip")
        tab_to(app, "All styles")
        key("space")
        pump(1.0)
    listener.deregister("object:state-changed:checked")

    # The heart on a card: a button named for the recipe, checked while a favourite.
    hearts = find_shown(app, name="Save Shoyu Chashu Ramen to favorites")
    check(len(hearts) == 1 and hearts[0].get_role_name() == "push button" and not has(hearts[0], ST.CHECKED),
          "a card's heart is a button named for the recipe, not checked",
          ", ".join(label(h) for h in hearts))
    if tab_to(app, "Save Shoyu Chashu Ramen to favorites") is not None:
        key("space")
        heart = wait_for(lambda: find_shown(app, name="Remove Shoyu Chashu Ramen from favorites"))
        check(bool(heart) and heart[0].get_role_name() == "push button" and has(heart[0], ST.CHECKED),
              "pressing a card's heart checks it", ", ".join(label(h) for h in heart or []))
        key("space")
        heart = wait_for(lambda: find_shown(app, name="Save Shoyu Chashu Ramen to favorites"))
        check(bool(heart) and not has(heart[0], ST.CHECKED), "pressing it again unchecks it")
    else:
        check(False, "Tab reaches a card's heart")

    # The navigation's destinations: page tabs, the current one selected and none checked.
    tab = tab_to(app, "Recipes", role="page tab")
    tabs = find_shown(app, role="page tab")
    names = {t.get_name(): (has(t, ST.SELECTED), has(t, ST.CHECKED)) for t in tabs}
    check(names.get("Recipes") == (True, False) and names.get("Sauces") == (False, False),
          "the current destination is a selected page tab, none is checked", str(names))
    if tab is not None:
        check_one_focus(app, "a navigation destination")
    else:
        check(False, "Tab reaches the destination 'Recipes'")

    # The protein menu, opened by keyboard: focus on its first item, single-choice items.
    if tab_to(app, "Protein: Any protein") is None:
        check(False, "Tab reaches the protein menu button")
        return
    key("Return")
    pump(1.0)
    menus = find_shown(app, role="popup menu") + find_shown(app, role="menu")
    check(bool(menus), "Enter opens the protein menu")
    now = focused(app)
    check(len(now) == 1 and (now[0].get_name() or "") == "Any protein",
          "the menu opened by keyboard focuses its first item", ", ".join(label(n) for n in now))
    if menus:
        items = [n for n in walk(menus[0]) if n.get_name() in ("Any protein", "Pork", "Beef")]
        states = radio_states(items)
        check(len(states) == 3 and all(r == "radio button" for r, _ in states.values())
              and states["Any protein"][1] and not states["Pork"][1] and not states["Beef"][1],
              "the protein choices are radio buttons, the current one alone checked", str(states))
    key("Down")
    now = focused(app)
    check(len(now) == 1 and (now[0].get_name() or "") == "Chicken",
          "Down moves the focus to the next choice", ", ".join(label(n) for n in now))
    check_tree_clean(app, "the open protein menu")
    key("Escape")
    pump(0.5)
    check_one_focus(app, "after the menu closed")


def recipe_detail(app):
    key("ctrl+f")
    type_text("egg drop")
    key("Down", "Return")
    pump(1.5)
    frame = find_shown(app, role="frame")[0]

    groups = [g for g in find_shown(app, name="Amounts")]
    check(len(groups) == 1, "one object is the group 'Amounts'", ", ".join(label(g) for g in groups))
    if groups:
        radios = [c for c in children(groups[0])]
        states = radio_states(radios)
        checked = [n for n, (r, c) in states.items() if c]
        check(len(radios) == 6 and all(r == "radio button" for r, _ in states.values()) and checked == ["Amounts: ×1"],
              "its six factors are radio buttons, ×1 checked", str(states))
    if tab_to(app, "Amounts: ×1", role="radio button") is not None:
        check_one_focus(app, "the amounts")
        key("Right")
        pump(0.5)
        states = radio_states(find_shown(app, prefix="Amounts: ×", role="radio button"))
        checked = [n for n, (r, c) in states.items() if c]
        check(checked == ["Amounts: ×1½"], "Right checks the next factor and no other", str(states))
        now = focused(app)
        check([n.get_name() for n in now] == ["Amounts: ×1½"], "the checked factor has the focus",
              ", ".join(label(n) for n in now))
        key("Left")
    else:
        check(False, "Tab reaches the checked factor 'Amounts: ×1'",
              "focused: " + ", ".join(label(n) for n in focused(app)))

    name = "Hot and Sour Egg Drop Noodle Soup"
    hearts = find_shown(app, name="Save %s to favorites" % name)
    check(len(hearts) == 1 and hearts[0].get_role_name() == "push button" and not has(hearts[0], ST.CHECKED),
          "the recipe's heart is a button named for the recipe, not checked",
          ", ".join(label(h) for h in find_shown(app, prefix="Save")))
    if hearts and tab_to(app, hearts[0].get_name()) is not None:
        key("space")
        heart = wait_for(lambda: find_shown(app, name="Remove %s from favorites" % name))
        check(bool(heart) and has(heart[0], ST.CHECKED), "pressing the recipe's heart checks it")
        key("space")
        wait_for(lambda: find_shown(app, name="Save %s to favorites" % name))

    chips = find_all(app, prefix="Timer:")
    roles = {c.get_name(): c.get_role_name() for c in chips}
    check(bool(chips) and all(r == "push button" for r in roles.values()), "the steps' timer chips are buttons",
          str(roles))
    check("Timer: " not in roles, "step 4, which names no time, has no timer chip in the tree", str(roles))
    check(not find_all(app, name="Chef's tip"), "a recipe without a tip has no 'Chef's tip' in the tree")
    check_tree_clean(app, "the recipe")

    if tab_to(app, "My notes", role="text") is not None:
        check_one_focus(app, "the notes field")
    else:
        check(False, "Tab reaches the notes field")

    if tab_to(app, "Print recipe") is not None:
        # Away from the screen's corner, so that window and screen positions differ.
        subprocess.run(["xdotool", "search", "--name", "^Brothwell$", "windowmove", "120", "60"], check=False)
        pump(1.0)
        check(extents(frame)[:2] == (120, 60), "the window reports where it is on the screen",
              str(extents(frame)))
        key("Return")
        dialog = wait_for(lambda: [d for d in find_shown(app, role="dialog") if (d.get_name() or "").startswith("Print")])
        if check(bool(dialog), "Print recipe opens the print dialog"):
            check_popup_bounds(dialog[0], frame, "the print dialog")
            check_one_focus(app, "the print dialog")
        key("Escape")
        pump(0.8)
        if tab_to(app, "Timer: 10 minutes") is not None:
            key("Return")
            dialog = wait_for(lambda: [d for d in find_shown(app, role="dialog") if find_shown(d, name="Close")])
            if check(bool(dialog), "a step's timer chip opens the step's timer"):
                check_popup_bounds(dialog[0], frame, "the step's timer")
            key("Escape")
            pump(0.8)
        else:
            check(False, "Tab reaches the timer chip 'Timer: 10 minutes'")
        subprocess.run(["xdotool", "search", "--name", "^Brothwell$", "windowmove", "0", "0"], check=False)
        pump(0.8)
    else:
        check(False, "Tab reaches 'Print recipe'")


def cook_mode(app):
    key("ctrl+f", "ctrl+a")
    type_text("egg drop")
    key("Down", "Return")
    pump(1.5)
    frame = find_shown(app, role="frame")[0]
    if tab_to(app, "Start Cook Mode") is None:
        check(False, "Tab reaches 'Start Cook Mode'")
        return
    key("Return")
    pump(1.5)
    start = tab_to(app, "Start")
    check(start is not None, "Tab reaches the countdown's Start in cook mode")
    if start is not None:
        check_one_focus(app, "cook mode's Start")
    check_tree_clean(app, "cook mode")

    if tab_to(app, "Ingredients", role="push button") is not None:
        key("Return")
        pump(1.2)
        check_tree_clean(app, "the ingredients sheet")
        check_one_focus(app, "the ingredients sheet")
        key("Escape")
        pump(0.8)

    # The leave question, over a running countdown.
    if tab_to(app, "Start") is not None:
        key("space")
        pump(0.5)
        key("Escape")
        dialog = wait_for(lambda: [d for d in find_shown(app, role="dialog") if find_shown(d, name="Keep cooking")])
        if check(bool(dialog), "Escape with a countdown running asks before leaving"):
            now = check_one_focus(app, "the leave question", besides_dialog=True)
            check(now is not None and now.get_name() == "Keep cooking", "the leave question focuses 'Keep cooking'")
            check_popup_bounds(dialog[0], frame, "the leave question")
        key("Escape")
        pump(0.8)


def shopping_list(app):
    key("ctrl+4")
    pump(1.0)
    field = tab_to(app, "Add an item", role="text")
    if field is None:
        check(False, "Tab reaches 'Add an item'")
        return
    type_text("Milk")
    key("Return")
    row = wait_for(lambda: find_shown(app, name="Milk"))
    check(bool(row) and row[0].get_role_name() == "check box" and not has(row[0], ST.CHECKED),
          "a new shopping line is a check box, not checked", ", ".join(label(r) for r in row or []))
    if tab_to(app, "Milk") is not None:
        key("space")
        pump(0.8)
        row = find_shown(app, name="Milk")
        check(bool(row) and row[0].get_role_name() == "check box" and has(row[0], ST.CHECKED),
              "Space ticks it: checked")
        check_one_focus(app, "a shopping line")
    check_tree_clean(app, "the shopping list")


def settings(app):
    if tab_to(app, "Settings") is None:
        check(False, "Tab reaches 'Settings'")
        return
    key("Return")
    pump(1.2)
    themes = radio_states(find_shown(app, role="radio button"))
    check(set(themes) >= {"System", "Light", "Dark"}, "the theme choices are radio buttons", str(themes))
    check_tree_clean(app, "settings")
    if tab_to(app, "Open-source licenses") is not None:
        key("Return")
        pump(1.5)
        check_tree_clean(app, "the licences")
    else:
        check(False, "Tab reaches 'Open-source licenses'")


def main():
    app = None
    for _ in range(120):
        app = find_app("brothwell")
        if app is not None and find_shown(app, role="page tab"):
            break
        time.sleep(0.5)
    if app is None:
        print("FAIL  brothwell is not on the accessibility bus")
        return 1
    # Without a window manager the window has the keyboard only when given it.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Brothwell$", "windowfocus", "--sync"],
                   check=False)
    pump(1.0)
    # Cook mode last: its leave question stays in the way of the way back.
    for screen in (recipes_grid, recipe_detail, shopping_list, settings, cook_mode):
        print("---- " + screen.__name__)
        try:
            screen(app)
        except Exception as error:  # a screen that breaks fails, the others still run
            check(False, screen.__name__ + " ran to its end", repr(error))
        # Back to a known place: the recipes tab with nothing stacked.
        key("Escape", "Escape", "Escape", "ctrl+1")
        pump(0.5)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
