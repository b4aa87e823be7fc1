#!/usr/bin/env python3
"""The layer check itself: on small trees it accepts includes downwards and within a layer, and
fails, naming file, line and layers, when a lower layer includes a higher one."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

DOC = """# Layout

## Layers

1. `platform/`: the bottom.
2. `core/`: the middle.
3. `ui/`: the top.

## Where new code goes

1. `core/`: not a layer list, must be ignored.
"""


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "docs").mkdir()
        (root / "docs" / "ARCHITECTURE.md").write_text(DOC)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class LayerCheckTest(unittest.TestCase):
    def test_clean_trees_pass(self):
        cases = {
            "downwards and within": {
                "ui/pages/Page.cpp": '#include "ui/nav/Nav.h"\n#include "core/A.h"\n#include "platform/P.h"\n',
                "core/A.cpp": '#include "core/A.h"\n#include <QString>\n#include "platform/P.h"\n',
            },
            "outside folders and system headers": {
                "core/A.cpp": '#include "tests/support/AwaitTask.h"\n#include <ui/NotOurs.h>\n',
            },
            "a layer folder that does not exist yet": {"ui/A.cpp": '#include "core/A.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, output = run(files)
                self.assertEqual(code, 0, output)

    def test_upward_includes_fail(self):
        cases = {
            "core includes ui": ("core/model/Device.h", '#pragma once\n\n  #  include "ui/theme/Theme.h"\n',
                                 "core/model/Device.h:3: core/ includes ui/theme/Theme.h"),
            "platform includes core": ("platform/Sys.cpp", '#include "platform/Sys.h"\n#include "core/Logger.h"\n',
                                       "platform/Sys.cpp:2: platform/ includes core/Logger.h"),
        }
        for name, (path, text, expected) in cases.items():
            with self.subTest(name):
                code, output = run({path: text, "ui/Ok.cpp": '#include "core/A.h"\n'})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)
                self.assertEqual(output.count(" includes "), 1, output)

    def test_a_document_without_layers_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            (root / "docs").mkdir()
            (root / "docs" / "ARCHITECTURE.md").write_text("# Layout\n\nNo list here.\n")
            result = subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("no numbered list", result.stderr + result.stdout)


if __name__ == "__main__":
    unittest.main()
