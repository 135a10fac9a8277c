#!/usr/bin/python3
"""kwin's picture of the screen on Wayland.

Run, it saves the picture as a PNG and prints how many white pixels run to the right from a point:
the width of the drill's band, read from what kwin shows.
Usage: kwin_screenshot.py FILE X Y"""
import os
import sys

from gi.repository import Gio, GLib

sys.dont_write_bytecode = True  # the source tree stays as it was checked out
import png  # noqa: E402


def capture():
    """(width, height, lines): each line a row's red, green and blue bytes."""
    reading, writing = os.pipe()
    descriptors = Gio.UnixFDList.new_from_array([writing])  # takes `writing` over
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
        GLib.Variant("(a{sv}h)", ({}, 0)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, -1, descriptors)
    descriptors.steal_fds()  # the message has sent it; kwin's copy alone is open now
    os.close(writing)
    info = reply.unpack()[0]
    with os.fdopen(reading, "rb") as pipe:
        data = pipe.read()
    width, height, stride = info["width"], info["height"], info["stride"]
    # QImage's 32-bit formats hold blue, green, red and alpha in memory.
    lines = []
    for row in range(height):
        pixels = data[row * stride:row * stride + width * 4]
        line = bytearray(width * 3)
        line[0::3], line[1::3], line[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        lines.append(bytes(line))
    return width, height, lines


def main():
    path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, height, lines = capture()
    png.write(path, width, height, lines)
    white = b"\xff\xff\xff"
    run = 0
    while x + run < width and lines[y][(x + run) * 3:(x + run + 1) * 3] == white:
        run += 1
    print(run)


if __name__ == "__main__":
    main()
