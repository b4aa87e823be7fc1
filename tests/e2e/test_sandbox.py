"""The sandbox network itself: isolated hosts, multicast between them, nothing beyond them."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import sandbox as sb  # noqa: E402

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


def namespaces():
    out = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True).stdout
    return {line.split()[0] for line in out.splitlines() if line.strip()}


class SandboxTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        try:
            sb.check_can_make_namespaces()
        except sb.SandboxUnavailable as e:
            raise AssertionError("cannot run: " + str(e))

    def test_hosts_see_only_their_sandbox(self):
        with sb.Sandbox(3, tag="t") as box:
            for i in (1, 2, 3):
                addresses = box.run(i, ["ip", "-4", "-o", "addr"]).stdout
                found = sorted(line.split()[3] for line in addresses.splitlines())
                self.assertEqual(found, ["10.77.0.%d/24" % (10 + i), "127.0.0.1/8"])
                routes = box.run(i, ["ip", "route", "show", "table", "all"]).stdout
                self.assertNotIn("default", routes)
                self.assertIn("224.0.0.0/4 dev eth0", routes)
            # Outside addresses are unreachable from inside.
            out = box.python(1, "import socket\ns=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                                "try:\n s.sendto(b'x',('198.51.100.7',9)); print('sent')\n"
                                "except OSError as e: print(e.errno)")
            self.assertEqual(out.strip(), "101")  # ENETUNREACH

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
        names = set()
        with self.assertRaises(ZeroDivisionError):
            with sb.Sandbox(2, tag="t") as box:
                names = {box.namespace(1), box.namespace(2), box.name + "-sw"}
                self.assertTrue(names <= namespaces())
                box.spawn(1, ["sleep", "600"])
                1 / 0
        self.assertFalse(names & namespaces())

    def test_parallel_sandboxes_do_not_collide(self):
        with sb.Sandbox(1, tag="t") as a, sb.Sandbox(1, tag="t") as b:
            self.assertNotEqual(a.name, b.name)
            self.assertEqual(a.ip(1), b.ip(1))  # same addresses, separate networks


if __name__ == "__main__":
    unittest.main(verbosity=2)
