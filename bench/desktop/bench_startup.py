"""Start-up benchmark: exec to the home page's first frame with an existing identity, next to a
minimal Qt Widgets program started the same way in the same run, and a second start that finds the
first instance (exec to exit). Everything runs in a network namespace of its own (loopback only)
under a private Xvfb.

Usage: bench_startup.py --program <quillbay> --minimal <minimal_widgets> [--baseline <quillbay>] [--runs N]
With --baseline, another build of the program (an earlier one, kept aside) is started in the same
turns and its figures are printed beside the program's, with the ratios of the two.
The first frame is seen as the line that the services write right after it ("Starting server...");
the server is listening at its "Server started." line, whose time stamp is compared with the first's.
Beside the wall-clock figures it prints the CPU time that each program's main thread had used by its
first frame (less sensitive to other work on the machine) and the load average.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402


STAMP = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)")


def stamp(line):
    return datetime.strptime(STAMP.match(line).group(1)[:26], "%Y-%m-%d %H:%M:%S.%f").timestamp()


def main_thread_cpu_ms(pid):
    """CPU time that the process's main thread has run so far (the scheduler's count)."""
    try:
        with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
            return int(f.read().split()[0]) / 1e6
    except (OSError, ValueError, IndexError):
        return float("nan")


def timed_line(box, argv, env, marker, timeout=30, then=None):
    """Starts argv in host 1; returns the seconds until a line containing `marker`, the main thread's
    CPU ms by then, the process, and with `then` the seconds from the marker's time stamp to the
    time stamp of the first line that contains `then`."""
    began = time.perf_counter()
    process = box.spawn(1, ["env", "-i"] + ["%s=%s" % kv for kv in env.items()] + argv,
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    deadline = began + timeout
    took = cpu = marked = None
    for line in process.stdout:
        if took is None and marker in line:
            took = time.perf_counter() - began
            cpu = main_thread_cpu_ms(process.pid)
            if then is None:
                return took, cpu, process, None
            marked = stamp(line)
        elif took is not None and then in line:
            return took, cpu, process, stamp(line) - marked
        if time.perf_counter() > deadline:
            break
    raise RuntimeError("%s never printed %r" % (argv[0], then if took is not None else marker))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--baseline", help="another build of the program, timed in the same turns")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    for tool in ("Xvfb",):
        if shutil.which(tool) is None:
            sys.exit("%s is missing (scripts/setup installs it)" % tool)

    with sb.Sandbox(1, tag="bst") as box:
        display = ":%d" % (300 + os.getpid() % 300)
        box.spawn(1, ["Xvfb", display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        home = tempfile.mkdtemp(prefix="home-", dir=box.workdir)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "DISPLAY": display,
               "QT_QPA_PLATFORM": "xcb", "XDG_RUNTIME_DIR": os.path.join(home, ".run"), "LANG": "C.UTF-8"}
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)

        # The first start makes the identity; the measured ones find it.
        _, _, first, _ = timed_line(box, [args.program], env, "Starting server...", timeout=60)
        sb.stop_process(first)

        program, minimal, second, cpu_program, cpu_minimal, listening = [], [], [], [], [], []
        baseline, cpu_baseline, listening_baseline = [], [], []
        for _ in range(args.runs):
            took, cpu, p, _ = timed_line(box, [args.minimal], env, "FIRST FRAME")
            minimal.append(took)
            cpu_minimal.append(cpu)
            sb.stop_process(p)
            if args.baseline:
                took, cpu, p, server = timed_line(box, [args.baseline], env, "Starting server...", then="Server started.")
                baseline.append(took)
                cpu_baseline.append(cpu)
                listening_baseline.append(server)
                sb.stop_process(p)
            took, cpu, p, server = timed_line(box, [args.program], env, "Starting server...", then="Server started.")
            program.append(took)
            cpu_program.append(cpu)
            listening.append(server)
            box.run(1, ["sleep", "0.5"])
            began = time.perf_counter()
            done = box.run(1, ["env", "-i"] + ["%s=%s" % kv for kv in env.items()] + [args.program])
            second.append(time.perf_counter() - began)
            if done.returncode != 0:
                raise RuntimeError("the second start ended with %d" % done.returncode)
            sb.stop_process(p)

        ms = lambda values: "median %6.1f ms  (min %6.1f, max %6.1f)" % tuple(
            1000 * v for v in (statistics.median(values), min(values), max(values)))
        cpu = lambda values: "median %6.1f ms  (min %6.1f, max %6.1f)" % (
            statistics.median(values), min(values), max(values))
        print("runs: %d (the time includes entering the namespace); load average %.1f"
              % (args.runs, os.getloadavg()[0]))
        print("minimal Qt Widgets, exec to first frame:   " + ms(minimal))
        print("Quillbay, exec to the first frame:          " + ms(program))
        print("ratio (medians):                             %.2f" % (statistics.median(program) / statistics.median(minimal)))
        print("main thread's CPU by the first frame: minimal " + cpu(cpu_minimal))
        print("                                      Quillbay " + cpu(cpu_program))
        print("CPU ratio (medians):                         %.2f" % (statistics.median(cpu_program) / statistics.median(cpu_minimal)))
        print("server listening after the first frame:     " + ms(listening))
        print("second start that finds the first, to exit: " + ms(second))
        if args.baseline:
            print("baseline, exec to the first frame:          " + ms(baseline))
            print("baseline ratio to the minimal (medians):     %.2f" % (statistics.median(baseline) / statistics.median(minimal)))
            print("baseline main thread's CPU by the first frame: " + cpu(cpu_baseline))
            print("baseline CPU ratio to the minimal (medians): %.2f" % (statistics.median(cpu_baseline) / statistics.median(cpu_minimal)))
            print("baseline server listening after the first frame: " + ms(listening_baseline))
            print("program / baseline (medians): time %.2f, CPU %.2f"
                  % (statistics.median(program) / statistics.median(baseline),
                     statistics.median(cpu_program) / statistics.median(cpu_baseline)))


if __name__ == "__main__":
    main()
