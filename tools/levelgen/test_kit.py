"""The generators' command line: `--list` writes nothing, `--check` names every stale file.

    python3 -m unittest discover -s tools/levelgen -p "test_*.py"
"""

import contextlib
import hashlib
import importlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import scene_kit  # noqa: E402


def generators():
    """The scripts beside the kit: every file here that runs, but the tests."""
    def runs(name):
        with open(os.path.join(HERE, name)) as f:
            return 'if __name__ == "__main__":' in f.read()
    return sorted(n[:-3] for n in os.listdir(HERE) if n.endswith(".py") and not n.startswith("test_") and runs(n))


def edited_files(generator):
    """The hand-written files `generator` edits in place (its EDITS list), from the repository root."""
    with open(os.path.join(HERE, generator + ".py")) as f:
        source = f.read()
    if "\nEDITS = " not in source:
        return []
    return importlib.import_module(generator).EDITS


def tree(root):
    """{path: (digest, mtime)} of every file below root."""
    out = {}
    for folder, _dirs, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, root)] = (hashlib.sha1(f.read()).hexdigest(), os.stat(path).st_mtime_ns)
    return out


class KitMain(unittest.TestCase):
    """One generator's files against a folder: one up to date, one stale, one missing."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.fresh, self.stale, self.missing = (os.path.join(self.dir, n) for n in ("fresh.json", "stale.json",
                                                                                    "sub/missing.json"))
        for path, text in ((self.fresh, "same\n"), (self.stale, "old\n")):
            with open(path, "w") as f:
                f.write(text)
        self.files = scene_kit.Files()
        self.files.add(self.fresh, "same\n", "the fresh one")
        self.files.add(self.stale, "new\n")
        self.files.add(self.missing, "new\n")

    def run_main(self, *argv):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = scene_kit.main(__file__, "A test generator.", lambda args: self.files, argv=list(argv))
        return status, out.getvalue(), err.getvalue()

    def test_list_names_every_file_and_writes_nothing(self):
        before = tree(self.dir)
        status, out, _ = self.run_main("--list")
        self.assertEqual(status, 0)
        self.assertEqual(tree(self.dir), before)
        lines = out.splitlines()
        self.assertEqual(len(lines), 3)
        for line, path in zip(lines, self.files):
            self.assertTrue(line.startswith(os.path.relpath(path, scene_kit.ROOT)), line)
        self.assertTrue(lines[0].endswith("the fresh one"))

    def test_check_names_each_stale_file_fails_and_writes_nothing(self):
        before = tree(self.dir)
        status, _, err = self.run_main("--check")
        self.assertEqual(status, 1)
        self.assertEqual(tree(self.dir), before)
        self.assertIn(os.path.relpath(self.stale, scene_kit.ROOT), err)
        self.assertIn(os.path.relpath(self.missing, scene_kit.ROOT), err)
        self.assertNotIn(os.path.relpath(self.fresh, scene_kit.ROOT), err)

    def test_writing_brings_check_up_to_date(self):
        fresh_mtime = os.stat(self.fresh).st_mtime_ns
        self.assertEqual(self.run_main()[0], 0)
        self.assertEqual(os.stat(self.fresh).st_mtime_ns, fresh_mtime)  # an unchanged file is left alone
        with open(self.missing) as f:
            self.assertEqual(f.read(), "new\n")
        self.assertEqual(self.run_main("--check")[0], 0)


def finish(process):
    out, err = process.communicate()
    return process.returncode, out, err


class Generators(unittest.TestCase):
    """Every generator, run from a copy of tools/ with no content/ beside it."""

    def test_list_writes_nothing_and_names_what_writing_makes(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(TOOLS, os.path.join(root, "tools"), ignore=shutil.ignore_patterns("__pycache__"))
        # A generator that edits hand-written files in place (its EDITS) gets them beside it.
        for g in generators():
            for path in edited_files(g):
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                shutil.copy(os.path.join(scene_kit.ROOT, path), os.path.join(root, path))
        scripts = {g: os.path.join(root, "tools", "levelgen", g + ".py") for g in generators()}
        self.assertTrue(scripts, "no generator found")

        def run_all(*argv):
            runs = {g: subprocess.Popen([sys.executable, "-B", s] + list(argv), stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True) for g, s in scripts.items()}
            return {g: finish(p) for g, p in runs.items()}

        before = tree(root)
        listed = run_all("--list")
        self.assertEqual(tree(root), before)
        names = {}
        for g, (status, out, err) in listed.items():
            self.assertEqual(status, 0, g + ": " + err)
            names[g] = {line.split("  ")[0] for line in out.splitlines()}
            self.assertTrue(names[g], g + " lists no files")
        everything = set().union(*names.values())
        self.assertEqual(len(everything), sum(len(n) for n in names.values()), "two generators list one file")
        for g, (status, _out, err) in run_all().items():
            self.assertEqual(status, 0, g + ": " + err)
        self.assertEqual({os.path.join("content", p) for p in tree(os.path.join(root, "content"))}, everything)


if __name__ == "__main__":
    unittest.main()
