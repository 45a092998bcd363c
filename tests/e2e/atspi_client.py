#!/usr/bin/python3
"""Drives the editor through AT-SPI the way a screen reader does, and prints what it heard.

Run inside a private session bus (dbus-run-session) on an X display. It turns accessibility
on as a screen reader does (org.a11y.Status), starts the editor, and then only talks to it
over AT-SPI. Every step writes one JSON line to stdout; the test judges them. A call that
hangs is cut by AT-SPI's own timeouts, so a silent editor shows as a missing step.

usage: atspi_client.py EDITOR WORKDIR FILE
"""

import json
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

STEP_SECONDS = 30


def say(step, **fields):
    fields["step"] = step
    print(json.dumps(fields, ensure_ascii=False), flush=True)


def turn_accessibility_on():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                      "Set", GLib.Variant("(ssv)", ("org.a11y.Status", prop,
                                                    GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 10000, None)


def safe(call, default=None):
    try:
        return call()
    except GLib.Error:
        return default


def children(node):
    count = safe(node.get_child_count, 0) or 0
    for i in range(count):
        child = safe(lambda: node.get_child_at_index(i))
        if child is not None:
            yield child


def role(node):
    return safe(node.get_role_name, "")


def name(node):
    return safe(node.get_name, "") or ""


def showing(node):
    states = safe(node.get_state_set)
    return states is not None and states.contains(Atspi.StateType.SHOWING)


def walk(node, depth=0, limit=40):
    yield node
    if depth < limit:
        for child in children(node):
            yield from walk(child, depth + 1, limit)


def wait_for(find, seconds):
    end = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None or time.monotonic() > end:
            return found
        time.sleep(0.1)


def x_window_shown(title):
    """Whether the X server shows a window whose title ends with the file's name."""
    pattern = re.escape(os.path.basename(title)) + "$"
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           capture_output=True, text=True, check=False)
    return found.stdout.strip() or None


def application_of(pid):
    for app in children(Atspi.get_desktop(0)):
        if safe(app.get_process_id) == pid:
            return app
    return None


def top_level(app, title):
    for window in children(app):
        if name(window) == title:
            return window
    return None


def find_role(root, wanted, named=None):
    for node in walk(root):
        if role(node) == wanted and (named is None or name(node) == named):
            return node
    return None


def shown_buttons(root):
    return sorted({name(n) for n in walk(root) if role(n) == "push button" and showing(n)})


def act(node):
    return bool(safe(lambda: node.do_action(0), False))


def activate(menu_bar, menu_name, item_name):
    """Opens a menu of the menu bar and chooses one of its items, as a pupil does by keys."""
    menu = next((m for m in children(menu_bar) if name(m) == menu_name), None)
    if menu is None or not act(menu):
        return False
    time.sleep(0.3)
    item = next((i for i in walk(menu) if i is not menu and name(i) == item_name), None)
    return item is not None and act(item)


def labels(root):
    out = []
    for node in walk(root):
        if role(node) == "label":
            out.append({"name": name(node),
                        "description": safe(node.get_description, "") or ""})
    return out


def main():
    editor, workdir, file_path = sys.argv[1:4]
    Atspi.init()
    # A call to a peer that never answers fails after 3 s instead of hanging the client.
    Atspi.set_timeout(3000, 10000)
    turn_accessibility_on()

    started = time.monotonic()
    proc = subprocess.Popen([editor, file_path], cwd=workdir)
    try:
        # The reader's time counts from the moment the window shows on the screen.
        shown = wait_for(lambda: x_window_shown(file_path), STEP_SECONDS)
        shown_at = time.monotonic()
        app = wait_for(lambda: application_of(proc.pid), STEP_SECONDS)
        window = app and wait_for(lambda: top_level(app, file_path), STEP_SECONDS)
        now = time.monotonic()
        say("window", shown=bool(shown), found=window is not None,
            seconds_after_shown=now - shown_at, seconds_after_start=now - started,
            role=role(window) if window else "")
        if window is None:
            return

        menu_bar = find_role(window, "menu bar")
        say("menus", names=[name(m) for m in children(menu_bar)] if menu_bar else [])

        before = shown_buttons(window)
        activated = bool(menu_bar) and activate(menu_bar, "Вид", "Input Output")
        after = wait_for(lambda: (lambda now: now if now != before else None)(
            shown_buttons(window)), 5)
        say("io panel", activated=activated, before=before, after=after or before)

        errors = wait_for(lambda: (lambda n: n if n is not None and showing(n) and
                                   safe(n.get_child_count, 0) > 0 else None)(
            find_role(window, "list", "Ошибки компиляции")), STEP_SECONDS)
        say("errors", shown=errors is not None,
            rows=[name(r) for r in children(errors)] if errors else [])

        activated = bool(menu_bar) and activate(menu_bar, "Проверка", "Проверить на тестах")
        tests = wait_for(lambda: top_level(app, "Тесты"), STEP_SECONDS)
        if tests is None:
            say("tests", activated=activated, shown=False)
            return
        # The run ends with its summary; until then the label says what is running.
        summary = wait_for(lambda: next((entry for entry in labels(tests)
                                         if "Пройдено" in entry["name"] + entry["description"]),
                                        None), STEP_SECONDS)
        say("tests", activated=activated, shown=True, role=role(tests),
            buttons=shown_buttons(tests), summary=summary, labels=labels(tests))
    finally:
        proc.kill()
        proc.wait()


if __name__ == "__main__":
    main()
