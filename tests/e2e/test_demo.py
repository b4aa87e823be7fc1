"""The README's first command, end to end: scripts/demo.py without a display saves a picture of
both windows after each step; with a display (a Xvfb standing in for the user's) the instances show
as two nested X servers, "Quillbay 1" and "Quillbay 2"; however it ends, nothing it started is left.

Run by CTest as: test_demo.py --node <path of qb_home_node> [unittest arguments]
Needs network namespaces (scripts/netns), Xvfb, Xephyr, xclip, xdotool and ImageMagick (scripts/setup).
"""

import hashlib
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

DEMO = os.path.join(HERE, "..", "..", "scripts", "demo.py")
NODE = None
STEPS = ["found", "pairing-request", "paired", "text-pasted", "image-pasted", "copied-back"]


def demo_namespaces():
    return [name for name in sb.sandbox_names() if name.startswith("qbdemo")]


def node_processes():
    """The demo's instances still running (their home folders are in the demo's sandbox; other
    tests may run the same program at the same time)."""
    found = []
    for pid in subprocess.run(["pgrep", "-f", NODE], capture_output=True, text=True).stdout.split():
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if any(v.startswith(b"HOME=") and b"/qbdemo" in v for v in environ):
            found.append(pid)
    return found


def picture_info(path):
    """Width, height and number of colours of a picture (ImageMagick)."""
    out = subprocess.run(["identify", "-format", "%w %h %k", path], capture_output=True, text=True, check=True)
    return [int(v) for v in out.stdout.split()]


class DemoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sb.require(NODE)

    def setUp(self):
        # A demo someone runs beside the test is not this test's.
        self.namespaces_before = set(demo_namespaces())
        self.processes_before = set(node_processes())

    def assert_nothing_left(self):
        left = lambda: (set(demo_namespaces()) - self.namespaces_before, set(node_processes()) - self.processes_before)
        deadline = time.time() + 10
        while any(left()) and time.time() < deadline:
            time.sleep(0.2)
        self.assertEqual(left(), (set(), set()))

    def demo(self, args, env):
        run = subprocess.Popen([sys.executable, DEMO, "--node", NODE] + args, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, start_new_session=True)
        self.addCleanup(self.end_demo, run)
        return run

    @staticmethod
    def end_demo(run):
        """A demo that a failed check left running ends the way Ctrl+C ends it, cleaning up."""
        if run.poll() is not None:
            return
        os.killpg(run.pid, signal.SIGTERM)
        try:
            run.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()

    def test_without_display_pictures_of_each_step(self):
        shots = tempfile.mkdtemp(prefix="qbdemo-shots-")
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        run = self.demo(["--for", "30", "--pause", "0", "--shots", shots], env)
        out, _ = run.communicate(timeout=300)
        self.assertEqual(run.returncode, 0, out)
        self.assertIn("Instance 1's clipboard now holds: Reply from instance 2", out)
        names = sorted(n for n in os.listdir(shots) if n.endswith(".png"))
        self.assertEqual(names, ["%02d-%s.png" % (i + 1, step) for i, step in enumerate(STEPS)])
        digests = []
        for name in names:
            width, height, colours = picture_info(os.path.join(shots, name))
            self.assertGreater(width, 1000, name)  # two windows side by side
            self.assertGreater(height, 400, name)
            self.assertGreater(colours, 16, "%s looks blank" % name)
            with open(os.path.join(shots, name), "rb") as f:
                digests.append(hashlib.sha256(f.read()).hexdigest())
        for before, after, name in zip(digests, digests[1:], names[1:]):
            self.assertNotEqual(before, after, "%s shows no change from the step before" % name)
        self.assert_nothing_left()

    def test_with_display_two_windows_and_ctrl_c(self):
        reader, writer = os.pipe()
        screen = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-nolisten", "tcp", "-screen", "0",
                                   "1920x1080x24"], pass_fds=(writer,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(writer)
        self.addCleanup(lambda: (screen.terminate(), screen.wait(5)))
        with os.fdopen(reader) as numbers:
            display = ":" + numbers.readline().strip()
        env = dict(os.environ, DISPLAY=display)
        env.pop("XAUTHORITY", None)
        run = self.demo(["--interactive"], env)

        def windows():
            # xdotool can stall on a window that goes away while it searches: ask again.
            for _ in range(5):
                try:
                    found = subprocess.run(["xdotool", "search", "--name", "^Quillbay [12]$"], env=env,
                                           capture_output=True, text=True, timeout=5)
                    return found.stdout.split()
                except subprocess.TimeoutExpired:
                    time.sleep(0.5)
            raise AssertionError("xdotool did not answer")
        deadline = time.time() + 90
        while len(windows()) < 2:
            self.assertIsNone(run.poll(), run.stdout.read() if run.poll() is not None else "")
            self.assertLess(time.time(), deadline, "no two demo windows on the display")
            time.sleep(0.3)
        names = sorted(subprocess.run(["xdotool", "getwindowname", w], env=env, capture_output=True,
                                      text=True, timeout=10).stdout.strip() for w in windows())
        self.assertEqual(names, ["Quillbay 1", "Quillbay 2"])
        # Wait until both instances run, then end the demo as a person does.
        deadline = time.time() + 90
        while len(node_processes()) < 2 and time.time() < deadline:
            time.sleep(0.3)
        time.sleep(2)
        os.killpg(run.pid, signal.SIGINT)
        out, _ = run.communicate(timeout=60)
        self.assertIn("stopped the instances and removed the sandbox network", out)
        self.assert_nothing_left()
        deadline = time.time() + 10
        while windows() and time.time() < deadline:
            time.sleep(0.3)
        self.assertEqual(windows(), [])


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--node" in args:
        i = args.index("--node")
        NODE = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)
