#!/usr/bin/env python3
"""The layer check on two small trees: one in order, one that breaks it."""

import os
import shutil
import subprocess
import sys
import tempfile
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


class CheckHooksTest(unittest.TestCase):
    """The hooks check on the objects of the ordered tree, built here."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        tree = os.path.join(TREES, "ordered")
        self.objects = os.path.join(self.dir, "objects")
        for source in ("low/Reader.cpp", "high/Dialog.cpp"):
            out = os.path.join(self.objects, source + ".o")
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([os.environ.get("CXX", "g++"), "-c", "-I", os.path.join(tree, "src"),
                            os.path.join(tree, "src", source), "-o", out], check=True)
        self.root = os.path.join(self.dir, "root")
        shutil.copytree(tree, self.root)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_hooks(self):
        result = subprocess.run([sys.executable, SCRIPT, "--hooks", self.objects, self.root],
                                capture_output=True, text=True, check=False)
        return result.returncode, result.stdout.splitlines()

    def test_a_listed_hook_passes(self):
        self.assertEqual(self.run_hooks(), (0, ["every hook is listed"]))

    def test_an_unlisted_hook_and_a_stale_name_fail(self):
        path = os.path.join(self.root, "ARCHITECTURE.md")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("`LowAsk`", "`Gone`"))
        status, lines = self.run_hooks()
        self.assertEqual(status, 1)
        self.assertIn("low/Reader.cpp.o: low uses LowAsk, defined above in high: "
                      "a hook missing from the Hooks table", lines)
        self.assertIn("Gone: named in the Hooks table, defined nowhere in the library", lines)


if __name__ == "__main__":
    unittest.main()
