"""The sandbox network itself: isolated hosts, multicast between them, nothing beyond them."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

DEMO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "demo")

RECEIVE = r"""
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 49282))
s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
             struct.pack("4s4s", socket.inet_aton("224.0.0.192"), socket.inet_aton(sys.argv[1])))
print("ready", flush=True)
s.settimeout(10)
data, sender = s.recvfrom(100)
print(data.decode(), sender[0], flush=True)
"""


def modes():
    """The ways of making a sandbox that this machine offers: as root both, else the user's own."""
    return ["user", "root"] if os.geteuid() == 0 else ["user"]


def user_namespace(pid):
    return os.readlink("/proc/%d/ns/user" % pid)


class SandboxTest(unittest.TestCase):
    mode = None

    @classmethod
    def setUpClass(cls):
        if cls.mode is None:
            raise unittest.SkipTest("run per mode")
        os.environ["QB_SANDBOX_MODE"] = cls.mode
        sb._mode = None
        try:
            assert sb.check_can_make_namespaces() == cls.mode
        except sb.SandboxUnavailable as e:
            raise AssertionError("cannot run: " + str(e))

    @classmethod
    def tearDownClass(cls):
        os.environ.pop("QB_SANDBOX_MODE", None)
        sb._mode = None

    def test_hosts_see_only_their_sandbox(self):
        with sb.Sandbox(3, tag="t") as box:
            for i in (1, 2, 3):
                addresses = box.run(i, ["ip", "-4", "-o", "addr"]).stdout
                found = sorted(line.split()[3] for line in addresses.splitlines())
                self.assertEqual(found, ["10.77.0.%d/24" % (10 + i), "127.0.0.1/8"])
                routes = box.run(i, ["ip", "route", "show", "table", "all"]).stdout
                self.assertNotIn("default", routes)
                self.assertIn("224.0.0.0/4 dev eth0", routes)
                # What the host's tools read of its devices is its own network's.
                self.assertEqual(box.run(i, ["ls", "/sys/class/net"]).stdout.split(), ["eth0", "lo"])
            # The bridge joins the hosts' ports and nothing else.
            links = box.run(0, ["ip", "-o", "link"]).stdout
            self.assertEqual(sorted(line.split(": ")[1].split("@")[0] for line in links.splitlines()),
                             ["br0", "lo", "p1", "p2", "p3"])
            # Outside addresses are unreachable from inside.
            out = box.python(1, "import socket\ns=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                                "try:\n s.sendto(b'x',('198.51.100.7',9)); print('sent')\n"
                                "except OSError as e: print(e.errno)")
            self.assertEqual(out.strip(), "101")  # ENETUNREACH
            # A user's sandbox is a user namespace of its own: its root holds no power over this machine.
            inside = box.python(1, "import os\nprint(os.readlink('/proc/self/ns/user'))").strip()
            if self.mode == "user":
                self.assertNotEqual(inside, user_namespace(os.getpid()))
                host = box.spawn(1, ["sleep", "30"])
                time.sleep(0.5)
                self.assertEqual(user_namespace(host.pid), inside)
                self.assertEqual(box.run(1, ["ip", "link", "add", "x0", "type", "bridge"]).returncode, 0)
                self.assertNotIn("x0", subprocess.run(["ip", "-o", "link"], capture_output=True, text=True).stdout)
            else:
                self.assertEqual(inside, user_namespace(os.getpid()))

    def test_multicast_reaches_the_other_hosts(self):
        with sb.Sandbox(3, tag="t") as box:
            receivers = [box.spawn(i, [sb.PYTHON, "-c", RECEIVE, box.ip(i)], stdout=subprocess.PIPE, text=True)
                         for i in (2, 3)]
            for r in receivers:
                self.assertEqual(r.stdout.readline().strip(), "ready")
            box.send_udp(1, b"Q10|hello|1", "224.0.0.192", 49282)
            for r in receivers:
                self.assertEqual(r.stdout.readline().split(), ["Q10|hello|1", box.ip(1)])
                r.wait(5)
                r.stdout.close()

    def test_removed_afterwards_also_on_failure(self):
        with self.assertRaises(ZeroDivisionError):
            with sb.Sandbox(2, tag="t") as box:
                name = box.name
                self.assertIn(name, sb.sandbox_names())
                left = box.spawn(1, ["sleep", "600"])
                1 / 0
        self.assertNotIn(name, sb.sandbox_names())
        self.assertIsNotNone(left.poll())

    def test_parallel_sandboxes_do_not_collide(self):
        with sb.Sandbox(1, tag="t") as a, sb.Sandbox(1, tag="t") as b:
            self.assertNotEqual(a.name, b.name)
            self.assertEqual(a.ip(1), b.ip(1))  # same addresses, separate networks


class UserSandboxTest(SandboxTest):
    mode = "user"


class RootSandboxTest(SandboxTest):
    mode = "root"


class WithoutUserNamespacesTest(unittest.TestCase):
    """A kernel that forbids unprivileged user namespaces (an `unshare` that always fails stands in
    for it): a user learns it in one line naming the sysctl, root makes named namespaces."""

    def setUp(self):
        self.bin = tempfile.mkdtemp(prefix="qbnouserns-")
        os.chmod(self.bin, 0o755)
        fake = os.path.join(self.bin, "unshare")
        with open(fake, "w") as f:
            f.write("#!/bin/sh\necho 'unshare: unshare failed: Operation not permitted' >&2\nexit 1\n")
        os.chmod(fake, 0o755)
        self.addCleanup(shutil.rmtree, self.bin, True)
        self.env = dict(os.environ, PATH=self.bin + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
        self.env.pop("QB_SANDBOX_MODE", None)

    def as_user(self, argv):
        """argv as a user that is not root (this one, or nobody when the test runs as root)."""
        drop = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
        return subprocess.run(drop + argv, env=self.env, capture_output=True, text=True, timeout=60, cwd="/")

    def test_a_user_is_told_in_one_line(self):
        for argv in ([sb.NETNS, "mode"], [sb.NETNS, "up", "qbnouserns", "1"], [DEMO, "--for", "1"]):
            done = self.as_user(argv)
            self.assertEqual(done.returncode, 1, done)
            lines = done.stderr.splitlines()
            self.assertEqual(len(lines), 1, done.stderr)
            self.assertRegex(lines[0], r"unprivileged user namespaces \(.*sysctl (kernel|user)\.")
            self.assertEqual(done.stdout, "")

    def test_root_makes_named_namespaces(self):
        if os.geteuid() != 0:
            self.skipTest("needs root")
        done = subprocess.run([sb.NETNS, "mode"], env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "root"), done.stderr)


def load_tests(loader, _tests, _pattern):
    suite = unittest.TestSuite()
    for case in (UserSandboxTest, RootSandboxTest):
        if case.mode in modes():
            suite.addTests(loader.loadTestsFromTestCase(case))
    suite.addTests(loader.loadTestsFromTestCase(WithoutUserNamespacesTest))
    return suite


if __name__ == "__main__":
    unittest.main(verbosity=2)
