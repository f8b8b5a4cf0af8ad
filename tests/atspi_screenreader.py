#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as a plain AT-SPI client meets it, through the toolkit's bridge.

Run under dbus-run-session: starts its own X server on a free display and
the accessibility bus, then the program given, drives every command through
the accessibility interface alone and checks what a screen reader hears:
the notification each command shows, and the text fields' answers. Every
wait is bounded; everything started is stopped again.

Usage: dbus-run-session -- atspi_screenreader.py PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# Generous, for a loaded machine; each wait ends as soon as its state is there.
WAIT_SECONDS = 60


def start_display(started):
    """An X server on a display number it picks itself, as it tells."""
    reading, writing = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writing), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[writing], stderr=subprocess.DEVNULL)
    started.append(server)
    os.close(writing)
    number = b""
    deadline = time.monotonic() + WAIT_SECONDS
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline or server.poll() is not None:
            raise SystemExit("Xvfb did not start")
        number += os.read(reading, 16)
    os.close(reading)
    return ":" + number.decode().strip()


def start_accessibility_bus(started):
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stderr=subprocess.DEVNULL)
    started.append(launcher)


class Session:
    """The AT-SPI side: events heard, and waits that run the main loop."""

    def __init__(self):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []
        self.wakeup = GLib.timeout_add(50, lambda: True)
        # Before the program starts, so its bridge knows the event is wanted
        # from its first moment.
        pyatspi.Registry.registerEventListener(self.hear, "object:state-changed:showing")

    def hear(self, event):
        if event.detail1 and event.source.getRole() == self.pyatspi.ROLE_NOTIFICATION:
            self.heard.append(event.source.name)

    def wait_for(self, what, condition):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError("no " + what + " within %d seconds" % WAIT_SECONDS)
            self.context.iteration(True)

    def application(self, name):
        def find():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for application in desktop:
                if application and application.name == name and application.childCount:
                    return application
            return None
        return self.wait_for("application " + name, find)


def press(node, action="Press"):
    actions = node.queryAction()
    names = [actions.getName(index) for index in range(actions.nActions)]
    if action not in names:
        raise AssertionError("%r offers %s, not %s" % (node.name, names, action))
    actions.doAction(names.index(action))


class Window:
    def __init__(self, session, application):
        self.session = session
        self.pyatspi = session.pyatspi
        self.frame = application[0]

    def node(self, role, name):
        found = self.pyatspi.findDescendant(
            self.frame, lambda node: node and node.getRole() == role and node.name == name)
        if not found:
            raise AssertionError("no %s named %r" % (role, name))
        return found

    def button(self, name):
        return self.node(self.pyatspi.ROLE_PUSH_BUTTON, name)

    def command(self, name, said):
        """Presses a command and waits for what it says."""
        heard = len(self.session.heard)
        press(self.button(name))
        self.session.wait_for("announcement after " + name,
                              lambda: len(self.session.heard) > heard)
        spoken = self.session.heard[-1]
        if spoken != said:
            raise AssertionError("%s said %r, not %r" % (name, spoken, said))

    def type_course(self, name, unit, grade):
        self.node(self.pyatspi.ROLE_TEXT, "Course Name").queryEditableText().setTextContents(name)
        for box, value in (("Course Unit", unit), ("Course Grade", grade)):
            self.node(self.pyatspi.ROLE_SPIN_BUTTON, box).queryValue().currentValue = value


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_text_answers(window):
    """The name field answers at its end at once, and reads whole."""
    pyatspi = window.pyatspi
    field = window.node(pyatspi.ROLE_TEXT, "Course Name")
    field.queryEditableText().setTextContents("Academic Writing")
    text = field.queryText()
    length = text.characterCount
    check(length == 16, "the name field holds %d characters" % length)
    for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
                     pyatspi.TEXT_BOUNDARY_SENTENCE_START):
        word = text.getTextAtOffset(length, boundary)
        check(word[0] == "Academic Writing"[word[1]:word[2]] and word[2] == length,
              "at the end, boundary %s: %r" % (boundary, word))
    line = text.getTextAtOffset(length - 1, pyatspi.TEXT_BOUNDARY_LINE_START)
    check(line[0] == "Academic Writing", "the line at the last character: %r" % (line,))
    # Orca reads a text run of attributes by run.
    for offset in range(length + 1):
        run = text.getAttributeRun(offset, False)
        check(tuple(run[1:]) == (0, length), "the run of attributes at %d: %r" % (offset, run))


def run(program):
    started = []
    home = tempfile.mkdtemp(prefix="tallyra-atspi-")
    try:
        environment = dict(os.environ)
        environment["DISPLAY"] = start_display(started)
        os.environ["DISPLAY"] = environment["DISPLAY"]
        start_accessibility_bus(started)
        session = Session()
        environment.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                            "HOME": home, "XDG_RUNTIME_DIR": home})
        started.append(subprocess.Popen([program], env=environment))
        window = Window(session, session.application("Tallyra"))
        pyatspi = window.pyatspi

        check(window.frame.getRole() == pyatspi.ROLE_FRAME,
              "the window is a %s" % window.frame.getRoleName())
        counter = window.node(pyatspi.ROLE_LABEL, "Number of courses")
        check("Value" not in pyatspi.listInterfaces(counter), "the course counter has a range")
        check(counter.queryAction().nActions == 0, "the course counter offers actions")
        check(counter.queryText().getText(0, -1) == "0", "the course counter does not read 0")
        save_edit = window.button("Save Edit")
        check(not save_edit.getState().contains(pyatspi.STATE_SENSITIVE),
              "the hidden Save Edit is enabled")

        for name, unit, grade, said in (
                ("Art", 1, 2, "Added Art, unit 1, grade 2. 1 course, TNU 1, TCP 2, GPA 2."),
                ("Bio", 2, 3, "Added Bio, unit 2, grade 3. 2 courses, TNU 3, TCP 8, GPA 2.67."),
                ("Chem", 3, 4,
                 "Added Chem, unit 3, grade 4. 3 courses, TNU 6, TCP 20, GPA 3.33.")):
            window.type_course(name, unit, grade)
            window.command("Add", said)
        window.command("Next", "Art, unit 1, grade 2")
        window.command("Previous", "Chem, unit 3, grade 4")
        window.command("Edit", "Editing Chem, unit 3, grade 4. "
                       "2 courses, TNU 3, TCP 8, GPA 2.67.")
        window.command("Save Edit", "Saved the edit of Chem, unit 3, grade 4. "
                       "3 courses, TNU 6, TCP 20, GPA 3.33.")
        window.command("Remove", "Removed Chem. Showing Art, unit 1, grade 2. "
                       "2 courses, TNU 3, TCP 8, GPA 2.67.")
        window.command("Clear All", "Cleared the book. No courses.")
        check_text_answers(window)
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    run(sys.argv[1])
    print("PASS")
