"""The demo's instances: started by scripts/demo (as root, after the build) in a sandbox network.

Each instance is the program as a user sees it (start-up, network services, the window with its
home page) on an X display of its own, so each has its own clipboard and home folder. With a
display (DISPLAY set) each instance's display is a nested X server (Xephyr) shown as a window
"Quillbay 1", "Quillbay 2" on the user's screen; without one it is an invisible Xvfb. The scripted
steps: they find each other, the first asks the second to pair and the second's user approves, a
text and an image go over, the copy button pulls one back. After each step a picture of both
windows is saved. --interactive skips the steps and leaves the windows to the person."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402
from quillbay_sandbox.images import bands_png  # noqa: E402
from quillbay_sandbox.nodes import HomeNode  # noqa: E402

NETWORK_LINE = re.compile(r"\[(TCP|UDP)\] |^(MESSAGE|INFO) ")
SCREEN = (860, 720)  # each nested display; the window fills it


class DemoNode(HomeNode):
    """An instance whose display is a nested X server on the user's screen when there is one."""

    def __init__(self, sandbox, i, program, user_display, placed_at):
        super().__init__(sandbox, i, program)
        self.user_display = user_display
        self.placed_at = placed_at
        self.xephyr = None
        # A host name of its own (a UTS namespace), so that the cards read "instance-2" rather
        # than this machine's name twice.
        self.args = ["--uts", "sh", "-c", 'hostname "$0" && exec "$@"', "instance-%d" % i, self.program] + self.args
        self.program = shutil.which("unshare") or "/usr/bin/unshare"

    def start_display(self):
        if not self.user_display:
            return super().start_display()
        # Xephyr is a client of the user's X server and a server for the instance; it runs outside
        # the namespaces (it talks to no network: no TCP listener) and its socket is a file, which
        # the instance inside its namespace reaches.
        reader, writer = os.pipe()
        self.xephyr = subprocess.Popen(
            ["Xephyr", "-displayfd", str(writer), "-nolisten", "tcp", "-title", "Quillbay %d" % self.host,
             "-screen", "%dx%d" % SCREEN, "-resizeable"],
            env=dict(os.environ, DISPLAY=self.user_display), pass_fds=(writer,), start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.home, "xephyr.log"), "wb"))
        self.sandbox.processes.append(self.xephyr)
        os.close(writer)
        with os.fdopen(reader) as numbers:
            number = numbers.readline().strip()
        if not number.isdigit():
            with open(os.path.join(self.home, "xephyr.log"), errors="replace") as f:
                raise SystemExit("demo: the nested X server did not start on %s: %s"
                                 % (self.user_display, f.read()[-1500:]))
        self.display = ":" + number
        # Side by side: a window manager may place new windows where it likes.
        for _ in range(50):
            found = subprocess.run(["xdotool", "search", "--name", "^Quillbay %d$" % self.host],
                                   env=dict(os.environ, DISPLAY=self.user_display), capture_output=True, text=True)
            if found.stdout.split():
                subprocess.run(["xdotool", "windowmove", found.stdout.split()[0], str(self.placed_at), "0"],
                               env=dict(os.environ, DISPLAY=self.user_display), capture_output=True)
                break
            time.sleep(0.1)

    def start(self):
        super().start()
        self.command("size %d %d" % SCREEN)
        return self

    def stop(self):
        super().stop()
        if self.xephyr and self.xephyr.poll() is None:
            self.xephyr.terminate()
            self.xephyr.wait(5)


class Follower:
    """Prints the network-log lines and shown messages of every instance as they come."""

    def __init__(self, nodes):
        self.nodes = nodes
        self.shown = [0] * len(nodes)

    def poll(self):
        for i, node in enumerate(self.nodes):
            lines = [l for l in node.log().splitlines() if NETWORK_LINE.search(l)]
            for line in lines[self.shown[i]:]:
                print("    [instance %d] %s" % (i + 1, line.split("    ", 1)[-1]), flush=True)
            self.shown[i] = len(lines)
            if node.process.poll() is not None:
                raise SystemExit("demo: instance %d ended; the end of its log:\n%s" % (i + 1, node.tail(20)))

    def wait(self, condition, timeout, what):
        deadline = time.time() + timeout
        while not condition():
            self.poll()
            if time.time() > deadline:
                raise SystemExit("demo: no %s within %d s" % (what, timeout))
            time.sleep(0.3)
        self.poll()

    def pause(self, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.poll()
            time.sleep(0.2)


class Shots:
    """One picture per step: both windows side by side."""

    def __init__(self, folder, nodes):
        self.folder, self.nodes, self.count = folder, nodes, 0
        os.makedirs(folder, exist_ok=True)

    def take(self, name):
        self.count += 1
        parts = []
        for i, node in enumerate(self.nodes):
            path = os.path.join(self.folder, ".instance%d.png" % (i + 1))
            node.command("shot %s" % path)
            parts.append(path)
        target = os.path.join(self.folder, "%02d-%s.png" % (self.count, name))
        subprocess.run(["convert"] + parts + ["-background", "#808080", "-splice", "8x0", "+append", "-chop", "8x0",
                                              target], check=True, capture_output=True)
        for path in parts:
            os.remove(path)
        return target


def say(text):
    print("\n>>> %s\n" % text, flush=True)


def run_steps(nodes, follow, shots, pause):
    a, b = nodes[0], nodes[1]
    started = time.time()
    say("The instances announce themselves by multicast and greet each other over HTTPS.")
    follow.wait(lambda: all(all(o.ip in n.rows() for o in nodes if o is not n) for n in nodes), 60, "discovery")
    say("Each window lists the other device (after %.0f s); a star marks a device that is not paired yet."
        % (time.time() - started))
    shots.take("found")
    follow.pause(pause)

    say("Instance 1's user presses the paste button on instance 2's card: not paired yet, so it asks to pair.")
    a.command("press paste %s" % b.ip)
    a.until_shown("confirm", "NO SHEET")
    b.wait_for(r"\[TCP\] Received /PAIR from", 30)
    follow.pause(1)
    shots.take("pairing-request")
    follow.pause(pause)
    say("Instance 2's user approves on the pairing page.")
    b.until_shown("approve", "NO PAGE")
    follow.wait(lambda: not a.rows()[b.ip][2].endswith(" *") and not b.rows()[a.ip][2].endswith(" *"), 30,
                "pairing")
    shots.take("paired")
    follow.pause(pause)

    text = "Hello from instance 1, %s" % time.strftime("%H:%M:%S")
    say("Instance 1's user copies \"%s\"; it shows on the clipboard card." % text)
    a.xclip(["-t", "UTF8_STRING", "-i"], text.encode())
    follow.wait(lambda: a.card() == ("text", text), 15, "the text on instance 1's card")
    follow.pause(pause)
    say("Instance 1's user presses paste on instance 2's card.")
    a.command("press paste %s" % b.ip)
    follow.wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == text.encode(), 30, "the text on instance 2")
    follow.wait(lambda: b.card() == ("text", text), 15, "the text on instance 2's card")
    say("Instance 2's clipboard now holds: %s" % b.xclip(["-t", "UTF8_STRING"]).decode())
    shots.take("text-pasted")
    follow.pause(pause)

    say("Instance 1's user copies an image and pastes it onto instance 2.")
    a.xclip(["-t", "image/png", "-i"], bands_png(480, 300))
    follow.wait(lambda: a.card()[0] == "image", 20, "the image on instance 1's card")
    a.command("press paste %s" % b.ip)
    follow.wait(lambda: (b.xclip(["-t", "image/png"]) or b"")[:8] == b"\x89PNG\r\n\x1a\n", 60,
                "the image on instance 2")
    follow.wait(lambda: b.card()[0] == "image", 20, "the image on instance 2's card")
    say("Instance 2's clipboard now holds the image.")
    shots.take("image-pasted")
    follow.pause(pause)

    reply = "Reply from instance 2"
    say("Instance 2's user copies \"%s\"; instance 1's user presses copy on instance 2's card." % reply)
    b.xclip(["-t", "UTF8_STRING", "-i"], reply.encode())
    follow.wait(lambda: b.card() == ("text", reply), 15, "the text on instance 2's card")
    a.command("press copy %s" % b.ip)
    follow.wait(lambda: a.xclip(["-t", "UTF8_STRING"]) == reply.encode(), 30, "the text on instance 1")
    follow.wait(lambda: a.card() == ("text", reply), 15, "the text on instance 1's card")
    say("Instance 1's clipboard now holds: %s" % a.xclip(["-t", "UTF8_STRING"]).decode())
    shots.take("copied-back")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--hosts", type=int, default=2)
    parser.add_argument("--for", dest="seconds", type=int, default=0)
    parser.add_argument("--interactive", action="store_true")
    parser.add_argument("--shots", help="folder for the pictures of each step (default: the log folder)")
    parser.add_argument("--pause", type=float, default=None, help="seconds to wait after each step")
    options = parser.parse_args()
    user_display = os.environ.get("DISPLAY", "")
    if user_display and shutil.which("Xephyr") is None:
        raise SystemExit("demo: Xephyr is missing (scripts/setup installs xserver-xephyr)")
    pause = options.pause if options.pause is not None else (3.0 if user_display else 0.5)
    # Ctrl+C, a termination and a failed instance all end in the sandbox's clean-up: every process it
    # started (the nested X servers too) stops and its namespaces go.
    with sb.Sandbox(options.hosts, tag="demo") as sandbox:
        logs = sandbox.workdir + "-logs"
        shots = Shots(os.path.abspath(options.shots) if options.shots else logs, [])
        nodes = [DemoNode(sandbox, i + 1, options.node, user_display, i * (SCREEN[0] + 20))
                 for i in range(options.hosts)]
        shots.nodes = nodes
        follow = Follower(nodes)
        started = time.time()
        try:
            for i, node in enumerate(nodes):
                node.start()
                print("instance %d: address %s, display %s, home %s"
                      % (i + 1, node.ip, node.display, node.home), flush=True)
            if user_display:
                say("Two windows, \"Quillbay 1\" and \"Quillbay 2\": each a screen of its own with its own "
                    "clipboard, on a private network that reaches nothing outside this machine.")
            if options.interactive:
                say("The windows are yours: copy in one, press paste or copy on a device card. Ctrl+C ends the demo.")
            else:
                run_steps(nodes, follow, shots, pause)
                say("Pictures of each step are in %s." % shots.folder)
            if options.seconds > 0:
                say("The demo ends by itself after %d seconds (or press Ctrl+C)." % options.seconds)
            else:
                say("Their network events follow; press Ctrl+C to stop the instances and remove the sandbox.")
            while options.seconds <= 0 or time.time() - started < options.seconds:
                follow.poll()
                time.sleep(0.5)
        except KeyboardInterrupt:
            pass
        finally:
            for node in nodes:
                node.stop()
            os.makedirs(logs, exist_ok=True)
            for i, node in enumerate(nodes):
                if os.path.exists(node.log_path):
                    os.replace(node.log_path, os.path.join(logs, "instance%d.log" % (i + 1)))
            print("\ndemo: stopped the instances and removed the sandbox network; logs are in %s" % logs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
