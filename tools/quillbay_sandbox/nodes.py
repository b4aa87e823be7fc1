"""Instances on X displays of their own in a sandbox network, driven through standard input: the
exchange node (tests/e2e/exchange/exchange_node.cpp) and the home node
(tests/e2e/home/home_node.cpp), whose commands press the real widgets of the window."""

import base64
import os
import re
import subprocess
import time

from . import sandbox as sb


def wait(condition, timeout, what):
    """The first true value of `condition()` within `timeout` seconds; fails naming `what`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("no %s within %ss" % (what, timeout))


class ExchangeNode(sb.Node):
    def __init__(self, sandbox, i, program):
        super().__init__(sandbox, i, program, args=("-v",))
        self.display = None
        self.xvfb = None

    def environment(self):
        env = super().environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        env["DISPLAY"] = self.display
        return env

    def start(self):
        self.start_display()
        super().start()
        self.wait_for(r"^READY$", 60)
        self.port = int(re.search(r"Port: (\d+)", self.wait_for(r"Server started\. \(Port: \d+")[0]).group(1))
        return self

    def start_display(self):
        """The X display of this instance: an Xvfb of its own inside its host."""
        log = os.path.join(self.home, "xvfb.log")
        try:
            self.xvfb, self.display = sb.start_xvfb(self.sandbox, self.host, stderr=open(log, "wb"))
        except AssertionError as failure:
            with open(log, errors="replace") as f:
                raise AssertionError("%s: %s" % (failure, f.read()[-2000:])) from None

    def stop(self):
        super().stop()
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait(5)

    def send(self, line):
        """Starts a command without waiting for its end."""
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def xclip(self, args, data=None, timeout=10):
        env = {"DISPLAY": self.display, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        if data is not None:
            # xclip stays to serve the selection; it ends when another owner takes it.
            p = subprocess.Popen(self.sandbox.command(self.host, ["env", "-i"] + ["%s=%s" % kv for kv in env.items()]
                                                      + ["xclip", "-selection", "clipboard"] + args),
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 start_new_session=True)
            self.sandbox.processes.append(p)
            p.stdin.write(data)
            p.stdin.close()
            time.sleep(0.5)
            return None
        done = self.sandbox.run(self.host, ["env", "-i"] + ["%s=%s" % kv for kv in env.items()]
                                + ["xclip", "-selection", "clipboard", "-o"] + args, text=False, timeout=timeout)
        return done.stdout if done.returncode == 0 else None

    def history_folder(self):
        return self.read_settings().get("history_path")

    def history_files(self):
        folder = self.history_folder()
        if not folder or not os.path.isdir(folder):
            return []
        return sorted(os.listdir(folder))


def fingerprint(sandbox, node, other):
    """The fingerprint of `node`'s certificate as `other` sees it."""
    return sb.server_fingerprint(sandbox, other.host, node.ip, node.port)


def pair(sandbox, a, b, approve=True, alias="B"):
    """A asks B to pair by B's address, port and fingerprint; B's user approves or declines."""
    fp = fingerprint(sandbox, b, a)
    line = "pair %s %d %s %s" % (b.ip, b.port, fp, alias)
    a.send(line)
    b.wait_for(r"\[TCP\] Received /PAIR from", 30)
    time.sleep(1.0)
    b.command("approve" if approve else "decline")
    a.wait_for(r"^DONE %s$" % re.escape(line), 30)
    return fp


class HomeNode(ExchangeNode):
    def rows(self):
        """The cards as {ip: (copy progress, paste progress, name)}."""
        listed = {}
        for line in self.listing("rows", "ROW"):
            _, ip, copy, paste, name = line.split(" ", 4)
            listed[ip] = (copy, paste, name)
        return listed

    def card(self):
        count = len(self.lines(r"^CARD "))
        self.command("card")
        line = self.lines(r"^CARD ")[count]
        _, kind, text = (line.split(" ", 2) + [""])[:3]
        return kind, base64.b64decode(text).decode("utf-8", "replace")

    def until_shown(self, command, missing, timeout=20):
        """Presses `command` until what it presses is there."""
        deadline = time.time() + timeout
        while True:
            before = len(self.lines("^%s$" % missing))
            self.command(command)
            if len(self.lines("^%s$" % missing)) == before:
                return
            assert time.time() < deadline, "%s: nothing to press for %r: %s" % (self.ip, command, self.tail())
            time.sleep(0.2)
