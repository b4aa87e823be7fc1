#!/usr/bin/env python3
"""Discovery on a crowded sandbox LAN: how long until every list is complete, and what it costs.

Starts N real program instances at once in a sandbox network (tools/quillbay_sandbox: network
namespaces, nothing reaches a real network) and prints, for each size and run:
- the seconds from the last instance's "Server started." until every instance's network log has discovered every
  other instance, and the whole run from the first start (on one machine the start of many programs is bound by
  the cores, so the first figure is the protocol's and the second the machine's);
- the instances that ended on their own during the run;
- the hellos sent and the TCP connections accepted (TLS handshakes) in the start burst;
- the SYNs dropped by full listen queues (TcpExtListenDrops, summed over the hosts);
- the devices still missing 10 s after the start (pairs of instances that do not list each other);
- the CPU time the instances used until every list was complete: all hosts share this machine's cores, so a figure
  near the core count means the run measured the machine, not the protocol; the same from the last "Server started."
  to complete, with the hellos sent in that time (cores busy throughout: the machine; idle: the program's timers);
- with --address-change, the cost of a LAN-wide address change (a second address on every host):
  hellos and accepted connections in the 15 s that follow it.
It asserts nothing.

    bench/discovery/time_to_discover.py --program build/app/quillbay [--hosts 10,20,40,60] [--runs 3]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import time
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

COUNTERS = ("TcpPassiveOpens", "TcpExtListenDrops", "TcpExtListenOverflows")


def counters(box, i):
    """The host's TCP counters since its namespace was made."""
    done = box.run(i, ["nstat", "-asz"] + list(COUNTERS))
    values = dict.fromkeys(COUNTERS, 0)
    for line in done.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0] in values:
            values[parts[0]] = int(parts[1])
    return values


def total_counters(box, hosts):
    totals = dict.fromkeys(COUNTERS, 0)
    for i in range(1, hosts + 1):
        for key, value in counters(box, i).items():
            totals[key] += value
    return totals


SERVER_STARTED = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)\s+\[INFO\] \[Server\] Server started\.", re.M)


def server_started_at(instance):
    """The wall-clock time of the instance's first "Server started." line, from its own time stamp."""
    found = SERVER_STARTED.search(instance.log())
    if not found:
        return None
    return datetime.strptime(found.group(1)[:26], "%Y-%m-%d %H:%M:%S.%f").timestamp()


def listed(instance, other_ip):
    log = instance.log()
    return (", " + other_ip + "\n") in log or ("=> " + other_ip + "\n") in log


def missing_pairs(instances):
    return sum(1 for a in instances for b in instances if a is not b and not listed(a, b.ip))


def hellos(instances):
    return sum(instance.log().count("[TCP] Sending /HELLO to ") for instance in instances)


def cpu_seconds(instances):
    """User and system time the instances have used so far (the sandbox's hosts share this machine's cores)."""
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0.0
    for instance in instances:
        try:
            with open("/proc/%d/stat" % instance.process.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / ticks
        except (OSError, IndexError, ValueError):
            pass
    return total


def one_run(program, hosts, timeout, address_change):
    with sb.Sandbox(hosts, tag="bench") as box:
        instances = [sb.Instance(box, i, program) for i in range(1, hosts + 1)]
        before = total_counters(box, hosts)
        start = time.time()
        for instance in instances:
            instance.start()
        done = {}
        started = {}
        ended = set()
        missing_at_10 = None
        cpu_at_complete = None
        at_last_start = None  # CPU seconds, hellos and run time when the last server was seen started
        while len(done) < hosts or missing_at_10 is None:
            now = time.time() - start
            if missing_at_10 is None and now >= 10:
                missing_at_10 = missing_pairs(instances)
            if now > timeout or len(done) + len(ended) == hosts and ended and missing_at_10 is not None:
                break
            for instance in instances:
                if instance.ip in done or instance.ip in ended:
                    continue
                if instance.ip not in started:
                    at = server_started_at(instance)
                    if at is not None:
                        started[instance.ip] = at
                if instance.process.poll() is not None:
                    ended.add(instance.ip)
                    print("%s ended with %s:\n%s" % (instance.ip, instance.process.returncode, instance.tail()),
                          file=sys.stderr)
                    continue
                if all(listed(instance, o.ip) for o in instances if o is not instance):
                    done[instance.ip] = time.time()
            if at_last_start is None and len(started) == hosts:
                at_last_start = (cpu_seconds(instances), hellos(instances), time.time() - start)
            if cpu_at_complete is None and len(done) == hosts:
                cpu_at_complete = (cpu_seconds(instances), time.time() - start)
            time.sleep(0.05)
        cpu, elapsed = cpu_at_complete or (cpu_seconds(instances), time.time() - start)
        complete = max(done.values()) if len(done) == hosts else None
        last_started = max(started.values()) if len(started) == hosts else None
        burst = total_counters(box, hosts)
        window = None
        if at_last_start is not None and cpu_at_complete is not None:
            seconds = max(0.01, cpu_at_complete[1] - at_last_start[2])
            window = {"cpu": cpu_at_complete[0] - at_last_start[0], "cores_busy": (cpu_at_complete[0] - at_last_start[0]) / seconds,
                      "hellos": hellos(instances) - at_last_start[1]}
        result = {
            "window": window,
            "cpu": cpu,
            "cores_busy": cpu / max(0.01, elapsed),
            "complete": complete - start if complete is not None else None,
            "after_started": complete - last_started if complete is not None and last_started is not None else None,
            "ended": len(ended),
            "hellos": hellos(instances),
            "handshakes": burst["TcpPassiveOpens"] - before["TcpPassiveOpens"],
            "dropped": burst["TcpExtListenDrops"] - before["TcpExtListenDrops"],
            "missing10": missing_at_10,
            "missing_end": missing_pairs(instances),
        }
        if address_change:
            hellos_before = result["hellos"]
            for i in range(1, hosts + 1):
                box.run(i, ["ip", "addr", "add", "10.77.1.%d/24" % (10 + i), "dev", "eth0"])
            time.sleep(15)
            after = total_counters(box, hosts)
            result["change_hellos"] = hellos(instances) - hellos_before
            result["change_handshakes"] = after["TcpPassiveOpens"] - burst["TcpPassiveOpens"]
        return result


def show(value, form="%d"):
    return "-" if value is None else form % value


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--hosts", default="10,20,40,60", help="comma-separated sandbox sizes")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--address-change", action="store_true",
                        help="also measure a LAN-wide address change after the lists are complete")
    args = parser.parse_args()
    try:
        sb.check_can_make_namespaces()
    except sb.SandboxUnavailable as e:
        print("bench_discovery: cannot run: %s" % e, file=sys.stderr)
        return 1
    program = os.path.abspath(args.program)
    for hosts in [int(h) for h in args.hosts.split(",")]:
        results = []
        for run in range(1, args.runs + 1):
            r = one_run(program, hosts, args.timeout, args.address_change)
            results.append(r)
            line = ("discovery %d hosts, run %d: complete %s s after the last \"Server started.\" (%s s from the first "
                    "start), %d instances ended, %d hellos, %d handshakes, %d dropped SYNs, "
                    "%s pairs missing after 10 s, %d at the end; until complete the instances used %.1f CPU seconds (%.1f of "
                    "%d cores busy), load average %.1f"
                    % (hosts, run, show(r["after_started"], "%.2f"), show(r["complete"], "%.2f"), r["ended"],
                       r["hellos"], r["handshakes"], r["dropped"],
                       show(r["missing10"]), r["missing_end"], r["cpu"], r["cores_busy"], len(os.sched_getaffinity(0)),
                       os.getloadavg()[0]))
            if r["window"]:
                line += ("; from the last server start to complete: %.1f CPU seconds (%.1f cores busy), %d hellos"
                         % (r["window"]["cpu"], r["window"]["cores_busy"], r["window"]["hellos"]))
            if args.address_change:
                line += "; address change: %d hellos, %d handshakes" % (r["change_hellos"], r["change_handshakes"])
            print(line, flush=True)
        complete = [r["complete"] for r in results if r["complete"] is not None]
        after = [r["after_started"] for r in results if r["after_started"] is not None]
        print("discovery %d hosts: median complete %s s after the last \"Server started.\", %s s from the first start "
              "(%d of %d runs complete), %d instances ended, median %d hellos, "
              "%d handshakes, %d dropped SYNs, %d pairs missing after 10 s"
              % (hosts, show(statistics.median(after) if after else None, "%.2f"),
                 show(statistics.median(complete) if complete else None, "%.2f"), len(complete), len(results),
                 sum(r["ended"] for r in results),
                 statistics.median(r["hellos"] for r in results),
                 statistics.median(r["handshakes"] for r in results),
                 statistics.median(r["dropped"] for r in results),
                 statistics.median(r["missing10"] or 0 for r in results)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
