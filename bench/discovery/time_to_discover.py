#!/usr/bin/env python3
"""Time from start until every instance lists the others.

Starts N real program instances at once in a sandbox network (tests/e2e/sandbox.py: network
namespaces, nothing reaches a real network), and measures for each run the time from the start
until every instance's network log has discovered every other instance. Prints the figures; it
asserts nothing. Needs root.

    bench/discovery/time_to_discover.py --program build/app/quillbay [--hosts 3] [--runs 3]
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import sandbox as sb  # noqa: E402


def listed_all(instance, others):
    lines = [l for l in instance.log().splitlines() if "[TCP] Discovered " in l or "[TCP] Updated " in l]
    return all(any(l.endswith(", " + o.ip) or l.endswith("=> " + o.ip) for l in lines) for o in others)


def one_run(program, hosts, timeout):
    with sb.Sandbox(hosts, tag="bench") as box:
        instances = [sb.Instance(box, i, program) for i in range(1, hosts + 1)]
        start = time.time()
        for instance in instances:
            instance.start()
        done = {}
        while len(done) < hosts:
            now = time.time() - start
            if now > timeout:
                raise RuntimeError("not every instance listed the others within %ss" % timeout)
            for instance in instances:
                if instance.ip in done:
                    continue
                if instance.process.poll() is not None:
                    raise RuntimeError("%s ended:\n%s" % (instance.ip, instance.tail()))
                if listed_all(instance, [o for o in instances if o is not instance]):
                    done[instance.ip] = now
            time.sleep(0.02)
        return max(done.values()), done


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--hosts", type=int, default=3)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    try:
        sb.check_can_make_namespaces()
    except sb.SandboxUnavailable as e:
        print("bench_discovery: cannot run: %s" % e, file=sys.stderr)
        return 1
    figures = []
    for run in range(1, args.runs + 1):
        total, per_instance = one_run(os.path.abspath(args.program), args.hosts, args.timeout)
        figures.append(total)
        detail = ", ".join("%s %.2f s" % (ip, t) for ip, t in sorted(per_instance.items()))
        print("discovery run %d: every instance lists the others after %.2f s (%s)" % (run, total, detail))
    print("discovery: %d instances, time until every instance lists the others: median %.2f s, max %.2f s over %d runs"
          % (args.hosts, statistics.median(figures), max(figures), len(figures)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
