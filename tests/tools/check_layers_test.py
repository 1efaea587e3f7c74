#!/usr/bin/env python3
"""The layer check on two small trees: one in order, one that breaks it."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check_layers.py")
TREES = os.path.join(HERE, "..", "data", "tools", "layers")


def run(tree):
    result = subprocess.run([sys.executable, SCRIPT, os.path.join(TREES, tree)],
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_hooks_and_the_program_entry_keep_the_order(self):
        status, lines = run("ordered")
        self.assertEqual(status, 0, lines)
        self.assertEqual(lines, ["layer order holds"])

    def test_every_break_is_named_with_file_line_and_folders(self):
        status, lines = run("broken")
        self.assertEqual(status, 1)
        self.assertIn("src/low/Reader.cpp:4: low includes high/Dialog.h, but high is above low", lines)
        self.assertIn("cycle between folders high, low: high -> low (src/high/Dialog.cpp:2); "
                      "low -> high (src/low/Reader.cpp:4)", lines)
        self.assertIn("src/low/Reader.cpp:3: include \"../high/Dialog.h\" climbs out of its folder; "
                      "include from src/ as \"folder/...\"", lines)
        self.assertIn("src/extra: folder not in the layer order of ARCHITECTURE.md", lines)
        self.assertEqual(lines[-1], "layer order broken: 4 error(s)")


if __name__ == "__main__":
    unittest.main()
