"""The demo's instances: started by scripts/demo (as root, after the build) in a sandbox network.

Each instance is the program (start-up, network services, main window) on an X display of its
own with its own clipboard and home folder. They find each other; the first asks the second to
pair and the second's user approves on its pairing page; then a text copied on the first is
pasted onto the second, and the first pulls the second's clipboard with its copy button."""

import argparse
import os
import re
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "exchange"))
import sandbox as sb  # noqa: E402
from test_exchange import ExchangeNode, pair  # noqa: E402

NETWORK_LINE = re.compile(r"\[(TCP|UDP)\] |^(MESSAGE|INFO) ")


class Follower:
    """Prints the network-log lines and shown messages of every instance as they come."""

    def __init__(self, nodes):
        self.nodes = nodes
        self.shown = [0] * len(nodes)

    def poll(self):
        for i, node in enumerate(self.nodes):
            lines = [l for l in node.log().splitlines() if NETWORK_LINE.search(l)]
            for line in lines[self.shown[i]:]:
                print("[instance %d] %s" % (i + 1, line.split("    ", 1)[-1]), flush=True)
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


def say(text):
    print("\n>>> %s\n" % text, flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--hosts", type=int, default=2)
    parser.add_argument("--for", dest="seconds", type=int, default=0)
    options = parser.parse_args()
    with sb.Sandbox(options.hosts, tag="demo") as sandbox:
        nodes = [ExchangeNode(sandbox, i + 1, options.node) for i in range(options.hosts)]
        follow = Follower(nodes)
        try:
            for i, node in enumerate(nodes):
                node.start()
                print("instance %d: address %s, home %s\n            log %s"
                      % (i + 1, node.ip, node.home, node.log_path), flush=True)
            started = time.time()
            say("The instances announce themselves by multicast and greet each other over HTTPS.")

            def everyone_listed():
                return all(any(node.lines(r"\[TCP\] (Discovered|Updated) .*, %s$" % re.escape(other.ip))
                               for other in nodes if other is not node) for node in nodes)
            follow.wait(everyone_listed, 60, "discovery")
            say("Every instance lists the others (after %.0f s)." % (time.time() - started))

            a, b = nodes[0], nodes[1]
            say("Instance 1 asks instance 2 to pair; instance 2's user approves on its pairing page.")
            fp_b = pair(sandbox, a, b, alias="instance 2")
            follow.poll()

            text = "Hello from instance 1, %s" % time.strftime("%H:%M:%S")
            say("Instance 1's user copies \"%s\" and presses paste for instance 2." % text)
            a.xclip(["-t", "UTF8_STRING", "-i"], text.encode())
            a.command("paste %s" % fp_b, 60)
            follow.wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == text.encode(), 20, "text on instance 2")
            say("Instance 2's clipboard now holds: %s" % b.xclip(["-t", "UTF8_STRING"]).decode())

            reply = "Reply from instance 2"
            say("Instance 2's user copies \"%s\"; instance 1's user presses copy for instance 2." % reply)
            b.xclip(["-t", "UTF8_STRING", "-i"], reply.encode())
            a.command("copy %s" % fp_b, 60)
            follow.wait(lambda: a.xclip(["-t", "UTF8_STRING"]) == reply.encode(), 20, "text on instance 1")
            say("Instance 1's clipboard now holds: %s" % a.xclip(["-t", "UTF8_STRING"]).decode())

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
            logs = sandbox.workdir + "-logs"
            os.makedirs(logs, exist_ok=True)
            for i, node in enumerate(nodes):
                if os.path.exists(node.log_path):
                    os.replace(node.log_path, os.path.join(logs, "instance%d.log" % (i + 1)))
            print("\ndemo: stopped the instances and removed the sandbox network; logs are in %s" % logs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
