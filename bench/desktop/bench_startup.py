"""Start-up benchmark: exec to the home page's first frame with an existing identity, next to a
minimal Qt Widgets program started the same way in the same run, and a second start that finds the
first instance (exec to exit). Everything runs in a network namespace of its own (loopback only)
under a private Xvfb.

Usage: bench_startup.py --program <quillbay> --minimal <minimal_widgets> [--runs N]
The first frame is seen as the line that the services write right after it ("Starting server...").
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import sandbox as sb  # noqa: E402


def timed_line(box, argv, env, marker, timeout=30):
    """Starts argv in host 1 and returns the seconds until a line containing `marker`, and the process."""
    began = time.perf_counter()
    process = box.spawn(1, ["env", "-i"] + ["%s=%s" % kv for kv in env.items()] + argv,
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    deadline = began + timeout
    for line in process.stdout:
        if marker in line:
            return time.perf_counter() - began, process
        if time.perf_counter() > deadline:
            break
    raise RuntimeError("%s never printed %r" % (argv[0], marker))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--minimal", required=True)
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
        _, first = timed_line(box, [args.program], env, "Starting server...", timeout=60)
        sb.stop_process(first)

        program, minimal, second = [], [], []
        for _ in range(args.runs):
            took, p = timed_line(box, [args.minimal], env, "FIRST FRAME")
            minimal.append(took)
            sb.stop_process(p)
            took, p = timed_line(box, [args.program], env, "Starting server...")
            program.append(took)
            box.run(1, ["sleep", "0.5"])
            began = time.perf_counter()
            done = box.run(1, ["env", "-i"] + ["%s=%s" % kv for kv in env.items()] + [args.program])
            second.append(time.perf_counter() - began)
            if done.returncode != 0:
                raise RuntimeError("the second start ended with %d" % done.returncode)
            sb.stop_process(p)

        ms = lambda values: "median %6.1f ms  (min %6.1f, max %6.1f)" % tuple(
            1000 * v for v in (statistics.median(values), min(values), max(values)))
        print("runs: %d (the time includes entering the namespace)" % args.runs)
        print("minimal Qt Widgets, exec to first frame:   " + ms(minimal))
        print("Quillbay, exec to the first frame:          " + ms(program))
        print("ratio (medians):                             %.2f" % (statistics.median(program) / statistics.median(minimal)))
        print("second start that finds the first, to exit: " + ms(second))


if __name__ == "__main__":
    main()
