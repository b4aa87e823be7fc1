"""A unittest fixture for a scenario: instances on X displays in one sandbox network, and tests
that run in the order they are written, each on what the ones before it left.

A test class sets `hosts`, `tag` and the `tools` it needs beside Xvfb and xclip; `start_nodes()`
starts one `node_class` instance on each of the hosts `node_hosts` (a class may start its own,
listing them in `cls.nodes`). `setUpClass` makes the sandbox;
`tearDownClass` stops the instances and removes it. A failing test's report ends with the logs that
`context()` returns. A module runs its scenario with `main()`, which takes `--node` (and `--shots
DIR` when it is given what the pictures show) besides unittest's own arguments."""

import argparse
import os
import shutil
import sys
import unittest

from . import sandbox as sb


class Scenario(unittest.TestCase):
    hosts = 1
    tag = "e2e"
    tools = ()
    node_class = None
    node_hosts = (1, 2, 3)
    # The last lines of the first instances' logs that a failure shows, one number an instance.
    context_lines = (15, 15)
    # Set by main(): the parsed options and the pictures' folder (None without --shots).
    options = None
    shots = None

    @classmethod
    def setUpClass(cls):
        if cls.options is None:
            raise AssertionError("run this scenario through its module's main()")
        for tool in ("Xvfb", "xclip") + tuple(cls.tools):
            if shutil.which(tool) is None:
                raise AssertionError("%s is missing (scripts/setup installs it)" % tool)
        cls.node = cls.options.node
        cls.nodes = []
        cls.sandbox = sb.Sandbox(cls.hosts, tag=cls.tag)
        try:
            cls.start_nodes()
        except BaseException:
            cls.close_sandbox()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.close_sandbox()

    @classmethod
    def close_sandbox(cls):
        try:
            for n in cls.nodes:
                n.stop()
        finally:
            cls.sandbox.close()

    @classmethod
    def start_nodes(cls):
        cls.nodes = [cls.node_class(cls.sandbox, i, cls.node) for i in cls.node_hosts]
        for n in cls.nodes:
            n.start()

    @classmethod
    def context(cls):
        """The logs shown beside a failure: "--- A:", the end of the first instance's log, "--- B:"..."""
        return "\n".join("--- %s:\n%s" % ("ABCDEFGH"[i], n.tail(lines))
                         for i, (n, lines) in enumerate(zip(cls.nodes, cls.context_lines)))


class _InOrder(unittest.TestLoader):
    """Loads a class's tests in the order they are written (each builds on the ones before)."""

    def getTestCaseNames(self, testCaseClass):
        written = [name for klass in reversed(testCaseClass.__mro__) for name in vars(klass)]
        return sorted(super().getTestCaseNames(testCaseClass), key=written.index)


class _WithContext(unittest.TextTestResult):
    """Adds the scenario's logs to each failure's report."""

    def _add_context(self, test, found):
        context = getattr(test, "context", None)
        if context is not None and found:
            failed, report = found[-1]
            try:
                logs = context()
            except Exception as e:  # noqa: BLE001 - a log that cannot be read must not hide the failure
                logs = "(the logs cannot be read: %s)" % e
            found[-1] = (failed, report + "\n" + logs)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._add_context(test, self.failures)

    def addError(self, test, err):
        super().addError(test, err)
        self._add_context(test, self.errors)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._add_context(test, self.failures if issubclass(err[0], test.failureException) else self.errors)


def main(shots_help=None):
    """Runs the scenarios of the calling module: `--node PROGRAM`, and `--shots DIR` when
    `shots_help` says what the pictures show; other arguments go to unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    if shots_help:
        parser.add_argument("--shots", help=shots_help)
    options, rest = parser.parse_known_args()
    Scenario.options = options
    if getattr(options, "shots", None):
        Scenario.shots = os.path.abspath(options.shots)
        os.makedirs(Scenario.shots, exist_ok=True)
    runner = unittest.TextTestRunner(resultclass=_WithContext, verbosity=2)
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, testLoader=_InOrder(), testRunner=runner)
