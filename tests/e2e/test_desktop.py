"""The program on a desktop, end to end: a real X server (Xvfb) with Debian's trayer as the tray
host, inside a network namespace of a sandbox, and a second host that listens to the multicast
group for the exit announcement.

Run by CTest as: test_desktop.py --program <path of quillbay> [unittest arguments]
Needs network namespaces (scripts/netns), Xvfb, trayer, xdotool and xwininfo (scripts/setup installs them).
"""

import ctypes
import ctypes.util
import faulthandler
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

PROGRAM = None
GROUP = "224.0.0.192"
PORT = 49282
SCREEN = (1280, 1024)
HERE = os.path.dirname(os.path.abspath(__file__))
FAKE_LOGIND = os.path.join(HERE, "..", "desktop", "fake_logind.py")



class Display:
    """Xvfb and trayer inside host 1's namespace (the X socket is a file, so tools reach it)."""

    def __init__(self, box, host):
        for tool in ("Xvfb", "trayer", "xdotool", "xwininfo"):
            if shutil.which(tool) is None:
                raise AssertionError("%s is missing (scripts/setup installs it)" % tool)
        self.box = box
        self.host = host
        self.xvfb, self.name = sb.start_xvfb(box, host, SCREEN)
        deadline = time.time() + 20
        while self.x(["xwininfo", "-root"]).returncode != 0:
            if time.time() > deadline or self.xvfb.poll() is not None:
                raise AssertionError("Xvfb did not start on %s" % self.name)
            time.sleep(0.1)
        self.trayer = None

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def x(self, argv):
        return self.box.run(self.host, ["env", "DISPLAY=" + self.name] + argv, timeout=60)

    def start_tray(self, attempts=3, timeout=15):
        """Starts trayer and waits for its panel. A full CI run once saw a trayer that never showed its
        window (its output was not kept): one that ends or shows nothing in time is started again, and
        what it printed goes into the failure."""
        log = os.path.join(self.box.workdir, "trayer.log")
        for attempt in range(attempts):
            with open(log, "ab") as out:
                self.trayer = self.box.spawn(self.host, ["env", "DISPLAY=" + self.name, "trayer", "--edge", "top",
                                                         "--align", "right", "--widthtype", "pixel", "--width", "120",
                                                         "--heighttype", "pixel", "--height", "32"],
                                             stdout=out, stderr=out)
            deadline = time.time() + timeout
            while time.time() < deadline and self.trayer.poll() is None:
                if self.tray_window() is not None:
                    return
                time.sleep(0.1)
            ended = self.trayer.poll()
            print("trayer showed no window within %ss (attempt %d, %s)"
                  % (timeout, attempt + 1, "ended with %s" % ended if ended is not None else "still running"))
            self.stop_tray()
        with open(log, errors="replace") as f:
            printed = f.read()[-2000:]
        raise AssertionError("no trayer's window in %d starts; trayer printed:\n%s" % (attempts, printed))

    def stop_tray(self):
        if self.trayer and self.trayer.poll() is None:
            self.trayer.terminate()
            try:
                self.trayer.wait(5)
            except subprocess.TimeoutExpired:
                self.trayer.kill()
                self.trayer.wait()
        self.trayer = None

    def tree(self):
        return self.x(["xwininfo", "-root", "-tree"]).stdout

    def tray_window(self):
        for line in self.tree().splitlines():
            if '"panel"' in line and "trayer" in line.lower():
                return line.split()[0]
        return None

    def tray_icons(self):
        """The windows docked in trayer's window: the icons in the tray."""
        panel = self.tray_window()
        if panel is None:
            return []
        out = self.x(["xwininfo", "-id", panel, "-tree"]).stdout
        icons = []
        for line in out.splitlines():
            m = re.match(r"\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)", line)
            # trayer wraps each icon in a socket window of its own: only other clients' windows count
            # (an X client's windows share the bits above the resource mask).
            if m and int(m.group(2)) > 1 and int(m.group(1), 16) >> 21 != int(panel, 16) >> 21:
                icons.append((m.group(1), int(m.group(6)), int(m.group(7)), int(m.group(2)), int(m.group(3))))
        return icons

    def main_windows(self, visible_only=True):
        found = self.x(["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", "^Quillbay$"])
        return [int(w) for w in found.stdout.split()]

    def geometry(self, window):
        info = self.x(["xwininfo", "-id", str(window)]).stdout
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def wait(self, condition, timeout, what):
        deadline = time.time() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError("no %s within %ss" % (what, timeout))
            time.sleep(0.1)

    def close_window(self, window):
        """The close button: WM_DELETE_WINDOW, as a window manager sends it."""
        code = r"""
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
d = x.XOpenDisplay(sys.argv[1].encode())
class Ev(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 10)]
protocols = x.XInternAtom(ctypes.c_void_p(d), b"WM_PROTOCOLS", 0)
delete = x.XInternAtom(ctypes.c_void_p(d), b"WM_DELETE_WINDOW", 0)
e = Ev(type=33, window=int(sys.argv[2]), message_type=protocols, format=32)
e.data[0] = delete
e.data[1] = 0
x.XSendEvent(ctypes.c_void_p(d), ctypes.c_ulong(int(sys.argv[2])), 0, 0, ctypes.byref(e))
x.XFlush(ctypes.c_void_p(d))
"""
        done = self.box.run(self.host, ["/usr/bin/python3", "-c", code, self.name, str(window)])
        if done.returncode != 0:
            raise AssertionError("closing the window failed: " + done.stderr)

    def screenshot(self, path):
        self.x(["import", "-window", "root", path])


class DesktopInstance(sb.Instance):
    def __init__(self, box, i, program, display, args=("-v",), extra_env=None):
        super().__init__(box, i, program, args)
        self.display = display
        self.extra_env = extra_env or {}

    def environment(self):
        env = super().environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        env["DISPLAY"] = self.display.name
        env.update(self.extra_env)
        return env


class DesktopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sb.require(PROGRAM)

    def setUp(self):
        self.box = sb.Sandbox(2, tag="dsk")
        self.addCleanup(self.box.close)
        self.display = Display(self.box, 1)
        self.listener = self.box.spawn(2, [sb.PYTHON, "-u", "-c", sb.GROUP_LISTENER, GROUP, str(PORT), self.box.ip(2)],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.listener.stdout], [], [], 20)
        self.assertTrue(ready, "the group listener did not start within 20 s")
        self.assertEqual(self.listener.stdout.readline().strip(), "LISTENING")
        os.set_blocking(self.listener.stdout.fileno(), False)
        self.heard = []

    def datagrams(self):
        try:
            chunk = self.listener.stdout.read()
        except (OSError, TypeError):
            chunk = None
        if chunk:
            self.heard += chunk.splitlines()
        return self.heard

    def wait_for_exit_announcement(self, fingerprint, timeout=10):
        line = "%s Q10|%s|exit" % (self.box.ip(1), fingerprint)
        self.display.wait(lambda: line in self.datagrams(), timeout, "exit announcement at host 2")

    def start(self, args=("-v",), extra_env=None):
        instance = DesktopInstance(self.box, 1, PROGRAM, self.display, args, extra_env)
        instance.start()
        instance.wait_for(r"\[Server\] Server started", 60)
        return instance

    def window(self):
        return self.display.wait(lambda: self.display.main_windows(), 20, "visible main window")[0]

    def test_tray_window_and_second_start(self):
        self.display.start_tray()
        a = self.start()
        window = self.window()
        icons = self.display.wait(lambda: self.display.tray_icons(), 10, "tray icon")
        self.assertEqual(len(icons), 1, icons)
        shot = os.environ.get("QB_SHOTS")
        if shot:
            self.display.screenshot(os.path.join(shot, "desktop-tray.png"))

        # Close to tray (the default) hides the window; the process runs on.
        self.display.x(["xdotool", "windowmove", str(window), "100", "80"])
        self.display.x(["xdotool", "windowsize", str(window), "600", "700"])
        self.display.wait(lambda: a.read_settings().get("window_width") == 600
                          and a.read_settings().get("window_pos_x") == 100, 10, "stored geometry")
        self.display.close_window(window)
        self.display.wait(lambda: not self.display.main_windows(), 10, "hidden window")
        self.assertIsNone(a.process.poll())

        # A second start brings the first window back and ends at once with 0.
        second = DesktopInstance(self.box, 1, PROGRAM, self.display)
        began = time.time()
        second.start()
        code = second.process.wait(10)
        took = time.time() - began
        self.assertEqual(code, 0, second.log())
        self.assertLess(took, 2.0)
        print("second start ended after %.0f ms" % (took * 1000))
        self.window()
        self.assertEqual(len(self.display.tray_icons()), 1)

        # The tray host goes and comes back: the program runs on and its icon returns.
        self.display.stop_tray()
        time.sleep(1)
        self.assertIsNone(a.process.poll())
        self.display.start_tray()
        self.display.wait(lambda: self.display.tray_icons(), 15, "tray icon after the tray came back")

        # A left click on the icon shows a hidden window; the menu's "Quit" ends the program after
        # the exit announcement, without storing the geometry.
        self.display.close_window(self.window())
        self.display.wait(lambda: not self.display.main_windows(), 10, "hidden window")
        icon = self.display.tray_icons()[-1]
        cx, cy = icon[1] + icon[3] // 2, icon[2] + icon[4] // 2
        self.display.x(["xdotool", "mousemove", str(cx), str(cy), "click", "1"])
        self.window()
        before = a.read_settings()
        self.display.x(["xdotool", "mousemove", str(cx), str(cy), "click", "3"])
        time.sleep(0.5)
        if shot:
            self.display.screenshot(os.path.join(shot, "desktop-tray-menu.png"))
        self.display.x(["xdotool", "key", "Up", "Return"])
        self.assertEqual(a.process.wait(10), 0)
        self.wait_for_exit_announcement(before["fingerprint"])
        after = a.read_settings()
        self.assertEqual({k: after.get(k) for k in after if k.startswith("window_")},
                         {k: before.get(k) for k in before if k.startswith("window_")})

        # The geometry survives the restart.
        b = self.start()
        self.assertEqual(self.display.geometry(self.window()), (100, 80, 600, 700))
        b.stop()

    def test_geometry_on_a_missing_screen_and_startup(self):
        self.display.start_tray()
        a = self.start()
        self.window()
        a.stop()
        # A position on a display that is gone: the default size, centred.
        a.write_settings({"window_pos_x": 5000, "window_pos_y": 100, "window_width": 700, "window_height": 600})
        b = self.start()
        x, y, w, h = self.display.geometry(self.window())
        self.assertEqual((w, h), (540, 860))
        self.assertEqual((x, y), ((SCREEN[0] - 540) // 2, (SCREEN[1] - 860) // 2))
        b.stop()

        # "/startup": no window, but the tray icon and the services.
        c = self.start(args=("-v", "/startup"))
        self.display.wait(lambda: self.display.tray_icons(), 10, "tray icon")
        time.sleep(1)
        self.assertEqual(self.display.main_windows(), [])
        fingerprint = c.read_settings()["fingerprint"]
        # SIGTERM: the exit announcement, then the end with 0.
        os.killpg(c.process.pid, 15)
        self.assertEqual(c.process.wait(10), 0)
        self.wait_for_exit_announcement(fingerprint)

        # Closing with close-to-tray off quits.
        c.write_settings({"close_to_tray": False})
        d = self.start()
        self.display.close_window(self.window())
        self.assertEqual(d.process.wait(10), 0)

    def test_sleep_and_wake(self):
        # A private system bus of this test's own, with a stand-in logind on it.
        if not os.path.exists("/usr/bin/dbus-daemon"):
            raise AssertionError("dbus-daemon is missing (Debian package dbus)")
        folder = tempfile.mkdtemp(prefix="qbbus-", dir=self.box.workdir)
        socket_path = os.path.join(folder, "system_bus_socket")
        config = os.path.join(folder, "system.conf")
        with open(config, "w") as f:
            f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=%s</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/>
<allow receive_sender="*"/></policy></busconfig>""" % socket_path)
        self.box.spawn(1, ["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"])
        self.display.wait(lambda: os.path.exists(socket_path), 10, "private system bus")
        address = "unix:path=" + socket_path
        logind = self.box.spawn(1, ["/usr/bin/python3", "-u", FAKE_LOGIND, address], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)
        self.assertEqual(logind.stdout.readline().strip(), "READY")

        a = self.start(extra_env={"DBUS_SYSTEM_BUS_ADDRESS": address})
        fingerprint = a.read_settings()["fingerprint"]
        # The handler is installed after the first scan.
        time.sleep(2)
        logind.stdin.write("sleep\n")
        logind.stdin.flush()
        self.wait_for_exit_announcement(fingerprint)
        self.heard = []
        logind.stdin.write("wake\n")
        logind.stdin.flush()
        line = "%s Q10|%s|%d" % (self.box.ip(1), fingerprint, PORT)
        self.display.wait(lambda: line in self.datagrams(), 10, "announcement after waking")
        self.assertIsNone(a.process.poll())


def main():
    global PROGRAM
    args = sys.argv[1:]
    if "--program" in args:
        at = args.index("--program")
        PROGRAM = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    # Well before CTest's limit: a wait that never ends prints where it hangs.
    faulthandler.dump_traceback_later(330)
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)


if __name__ == "__main__":
    main()
