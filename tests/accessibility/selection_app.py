#!/usr/bin/env python3
"""A GTK 3 window with a text view that takes the focus and then changes its selection every
second (every ZELVAN_SELECTION_MS milliseconds when set), for the accessibility test and benchmark
to watch."""
import os

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

TEXT = "Xin chào các bạn. Hello world."

window = Gtk.Window(title="zelvan accessibility test")
view = Gtk.TextView()
buffer = view.get_buffer()
buffer.set_text(TEXT)
window.add(view)
window.set_default_size(400, 200)
window.connect("destroy", Gtk.main_quit)
window.show_all()


def focus():
    # No window manager runs: focus the window directly, then the text view inside it.
    window.get_window().focus(Gdk.CURRENT_TIME)
    view.grab_focus()
    return True


rounds = [0]


def select():
    # Alternates between two selections so that every round brings a change.
    rounds[0] += 1
    end = 8 + rounds[0] % 2
    buffer.select_range(buffer.get_iter_at_offset(0), buffer.get_iter_at_offset(end))
    return True


GLib.timeout_add(300, focus)
GLib.timeout_add(int(os.environ.get("ZELVAN_SELECTION_MS", "1000")), select)
Gtk.main()
