"""Discovery end to end: real program instances in a sandbox network of network namespaces.

Run by CTest as: test_discovery.py --program <path of quillbay> [unittest arguments]
The instances see only their sandbox, so multicast and scans stay inside it.
"""

import json
import os
import signal
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

PROGRAM = None
NODE = None
GROUP = "224.0.0.192"
PORT = 49282


def found_line(ip):
    return r"\[Network\] \[TCP\] (Discovered .*, |Updated .*(, | => ))%s$" % re.escape(ip)


class DiscoveryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sb.require(PROGRAM)

    def start(self, box, hosts, settings=None):
        """Starts one instance per host; `settings` maps a host to store values set before its start."""
        instances = {}
        for i in hosts:
            instance = sb.Instance(box, i, PROGRAM)
            changes = (settings or {}).get(i)
            if changes:
                # A first run makes the store with its identity; then the values are set.
                instance.start()
                instance.wait_until(lambda: "fingerprint" in instance.read_settings(), 30, "an identity in its store")
                instance.stop()
                instance.write_settings(changes)
            instances[i] = instance.start()
        return instances

    def start_node(self, box, i, settings=None):
        if not NODE or not os.access(NODE, os.X_OK):
            raise AssertionError("the headless instance to drive scans is missing: %r" % NODE)
        node = sb.Node(box, i, NODE)
        if settings:
            node.start()
            node.wait_until(lambda: "fingerprint" in node.read_settings(), 30, "an identity in its store")
            node.stop()
            node.write_settings(settings)
        node.start()
        node.wait_for(r"^READY$", 60)
        return node

    def fingerprint(self, instance):
        return instance.read_settings()["fingerprint"]

    def assert_lists_others(self, instances, timeout=30):
        for a in instances.values():
            for b in instances.values():
                if a is not b:
                    a.wait_for(found_line(b.ip), timeout)
            self.assertEqual(a.lines(found_line(a.ip)), [], "%s listed itself" % a.ip)

    def test_multicast_announcements(self):
        with sb.Sandbox(3) as box:
            instances = self.start(box, [1, 2, 3])
            a, b, c = instances[1], instances[2], instances[3]
            # Each announcement is greeted with a hello; every list then holds the others.
            self.assert_lists_others(instances)
            for x in instances.values():
                x.wait_for(r"\[UDP\] Starting multicast listener on %d" % PORT)
            # Discovery went through announcements and hellos (the instances start together, so
            # which of them heard which announcement varies).
            heard = sum((x.lines(r"\[UDP\] Announcement from 10\.77\.0\.1[123], port %d$" % PORT)
                         for x in instances.values()), [])
            self.assertTrue(heard)
            self.assertTrue(sum((x.lines(r"\[TCP\] Sending /HELLO to ") for x in instances.values()), []))

            fp_a, fp_c = self.fingerprint(a), self.fingerprint(c)
            self.assertRegex(fp_a, r"^[0-9a-f]{40}$")

            # A datagram with A's own fingerprint is ignored by A, not by C (which greets port 1
            # in vain); datagrams of other programs and malformed ones change nothing.
            box.send_udp(2, ("Q10|%s|1" % fp_a).encode(), GROUP, PORT)
            c.wait_for(r"\[UDP\] Announcement from 10\.77\.0\.12, port 1$")
            c.wait_for(r"\[TCP\] Failed /HELLO to 10\.77\.0\.12: ")
            box.send_udp(2, b"NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n", GROUP, PORT)
            box.send_udp(2, b"Q10|\xff\xfe|5", GROUP, PORT)
            box.send_udp(2, ("Q10|%s|2" % ("e" * 40)).encode(), GROUP, PORT)  # marker, handled last
            a.wait_for(r"\[UDP\] Announcement from 10\.77\.0\.12, port 2$")
            self.assertEqual(a.lines(r"\[UDP\] Announcement from 10\.77\.0\.12, port 1$"), [])
            self.assertEqual(len(a.lines(r"\[Network\] \[UDP\] .*(UTF|utf|Format)")), 1)
            self.assertEqual(a.lines(r"NOTIFY|HTTP/1\.1"), [])
            discovered_c = len(a.lines(r"\[TCP\] Discovered .*, 10\.77\.0\.13$"))

            # An exit announcement removes the sender at once: its next announcement makes it a
            # newly discovered device again, not an updated one.
            box.send_udp(3, ("Q10|%s|exit" % fp_c).encode(), GROUP, PORT)
            for x in (a, b):
                x.wait_for(r"\[UDP\] Exit announcement from 10\.77\.0\.13$")
            box.send_udp(3, ("Q10|%s|%d" % (fp_c, PORT)).encode(), GROUP, PORT)
            a.wait_for(r"\[TCP\] Discovered .*, 10\.77\.0\.13$", count=discovered_c + 1)

            # A device that comes back at another address is updated in place. (It restarts: a
            # live move leaves its kept-alive connections on the vanished address, and its recheck
            # waits on them. The new address is promoted when the old one goes, so the multicast
            # route stays.)
            # Killed: a termination would send the exit announcement and drop it from the lists.
            c.stop(signal.SIGKILL)
            box.run(3, ["sysctl", "-q", "-w", "net.ipv4.conf.eth0.promote_secondaries=1"], check=True)
            box.run(3, ["ip", "addr", "add", "10.77.0.23/24", "dev", "eth0"], check=True)
            box.run(3, ["ip", "addr", "del", "10.77.0.13/24", "dev", "eth0"], check=True)
            c.start()
            c.wait_for(r"\[NetworkInfo\] Network state: \[10\.77\.0\.23\]", 20)
            # Only A is known to list C again after the exit announcement above (B's own hello to
            # C may not have gone through), so A is the one that must update it in place.
            for x in (a,):
                try:
                    x.wait_for(r"\[TCP\] Updated .*, 10\.77\.0\.13 => 10\.77\.0\.23$", 20)
                except AssertionError as e:
                    raise AssertionError("%s\nthe moved instance's log:\n%s" % (e, c.tail(25)))
            self.assertEqual(a.lines(found_line(a.ip)), [])

    def test_scans_find_instances_with_multicast_off(self):
        with sb.Sandbox(3) as box:
            quiet = {"multicast_scan": False}
            b = self.start(box, [2], {2: dict(quiet, alias="Bee")})[2]
            c = self.start(box, [3], {3: dict(quiet, alias="Sea")})[3]
            b.wait_for(r"Network state: \[10\.77\.0\.12\]")
            c.wait_for(r"Network state: \[10\.77\.0\.13\]")
            favourite = {"id": "f" * 32, "fingerprint": self.fingerprint(b), "ip": b.ip, "port": PORT,
                         "alias": "Bee", "deviceType": "linux", "deviceModel": None, "pairId": None,
                         "allowCopy": True, "allowPaste": True, "hideDevice": False, "editedAlias": None}
            a = self.start(box, [1], {1: dict(quiet, alias="Ay", scan_ip_range="10.77.0.11-15",
                                              devices=[json.dumps(favourite)])})[1]
            # The start-up scan probes the favourite first, then the range (without the favourite).
            a.wait_for(found_line(b.ip))
            a.wait_for(found_line(c.ip))
            requested = [line.rsplit(" ", 1)[1] for line in a.lines(r"\[NearbyDevices\] Requesting ")]
            self.assertEqual(requested[0], b.ip, requested)
            self.assertEqual(requested.count(b.ip), 1, requested)
            self.assertIn(c.ip, requested)
            self.assertEqual(a.lines(r"\[UDP\] Announcement of this device"), [])
            # The announced probes made the others list the prober too.
            b.wait_for(found_line(a.ip))
            c.wait_for(found_line(a.ip))
            for x in (a, b, c):
                self.assertEqual(x.lines(found_line(x.ip)), [], "%s listed itself" % x.ip)

    def test_subnet_scan_and_range(self):
        with sb.Sandbox(3) as box:
            quiet = {"multicast_scan": False}
            b = self.start(box, [2], {2: quiet})[2]
            c = self.start(box, [3], {3: quiet})[3]
            b.wait_for(r"Network state: \[10\.77\.0\.12\]")
            c.wait_for(r"Network state: \[10\.77\.0\.13\]")
            fp_b, fp_c = self.fingerprint(b), self.fingerprint(c)

            # The start-up scan never sweeps the /24 network; the full scan does.
            node = self.start_node(box, 1, quiet)
            self.assertEqual(node.nearby(), {})
            node.command("scan", 90)
            listed = node.nearby()
            self.assertEqual(sorted(listed), [b.ip, c.ip])
            self.assertEqual(listed[b.ip][1], fp_b)
            self.assertEqual(listed[c.ip][1], fp_c)
            own = node.read_settings()["fingerprint"]
            self.assertNotIn(own, [v[1] for v in listed.values()])
            node.stop()

            # With a range set, the start-up scan probes the range and the full scan does not
            # sweep the /24 network.
            node.write_settings({"scan_ip_range": "10.77.0.13-13"})
            node.start()
            node.wait_for(r"^READY$", 60)
            self.assertEqual(sorted(node.nearby()), [c.ip])
            node.command("refresh", 60)
            self.assertEqual(sorted(node.nearby()), [c.ip])
            node.stop()


def main():
    global PROGRAM, NODE
    args = sys.argv[1:]
    if "--program" in args:
        at = args.index("--program")
        PROGRAM = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    if "--node" in args:
        at = args.index("--node")
        NODE = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)


if __name__ == "__main__":
    main()
