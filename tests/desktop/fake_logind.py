#!/usr/bin/python3
"""A stand-in for logind on a private bus: owns org.freedesktop.login1 and emits the manager's
PrepareForSleep signal for every line on standard input ("sleep": true, "wake": false)."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)


class Manager(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.login1.Manager", signature="b")
    def PrepareForSleep(self, start):
        pass


bus = dbus.bus.BusConnection(sys.argv[1])
name = dbus.service.BusName("org.freedesktop.login1", bus)
manager = Manager(bus, "/org/freedesktop/login1")


def on_line(source, _condition):
    line = source.readline()
    if not line:
        loop.quit()
        return False
    word = line.strip()
    if word in ("sleep", "wake"):
        manager.PrepareForSleep(word == "sleep")
        print("EMITTED " + word, flush=True)
    return True


loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_line)
print("READY", flush=True)
loop.run()
