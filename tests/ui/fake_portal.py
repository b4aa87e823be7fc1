#!/usr/bin/python3
"""A stand-in for the XDG desktop portal's Settings interface on a private bus. Commands on
standard input, each answered with "OK":
  set <key> <signature> <values...>      the value that Read answers for org.freedesktop.appearance <key>
  change <key> <signature> <values...>   the same, then the SettingChanged signal
  unset <key>                            Read answers NotFound
Signatures: u (one unsigned number), s (a text), ddd and dd (a structure of numbers)."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)

GROUP = "org.freedesktop.appearance"
INTERFACE = "org.freedesktop.portal.Settings"


def value(signature, words, level):
    if signature == "u":
        return dbus.UInt32(int(words[0]), variant_level=level)
    if signature == "s":
        return dbus.String(" ".join(words), variant_level=level)
    return dbus.Struct([dbus.Double(float(w)) for w in words], signature=signature[0] * len(words),
                       variant_level=level)


class Settings(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.values = {}

    # Like the portal, Read answers the value inside a second variant.
    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def Read(self, group, key):
        if group != GROUP or key not in self.values:
            raise dbus.DBusException("Requested setting not found", name="org.freedesktop.portal.Error.NotFound")
        signature, words = self.values[key]
        return value(signature, words, 1)

    @dbus.service.signal(INTERFACE, signature="ssv")
    def SettingChanged(self, group, key, changed):
        pass


bus = dbus.bus.BusConnection(sys.argv[1])
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
settings = Settings(bus)


def on_line(source, _condition):
    line = source.readline()
    if not line:
        loop.quit()
        return False
    words = line.split()
    if len(words) >= 4 and words[0] in ("set", "change"):
        settings.values[words[1]] = (words[2], words[3:])
        if words[0] == "change":
            settings.SettingChanged(GROUP, words[1], value(words[2], words[3:], 0))
    elif len(words) == 2 and words[0] == "unset":
        settings.values.pop(words[1], None)
    print("OK", flush=True)
    return True


loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_line)
print("READY", flush=True)
loop.run()
