"""Writing generated content, or checking it is up to date (`--check` in CI).

Every generator builds a {path: text} map of the files it owns and hands it
here, so writing and checking are the same for all of them.
"""

import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def _read(path, binary):
    if not os.path.exists(path):
        return None
    with open(path, "rb") if binary else open(path, encoding="utf-8") as f:
        return f.read()


def write_or_check(files, check, generator, orphans=()):
    """Writes the files that differ, or with `check` lists them and returns 1.

    A value is text, or bytes for a binary file. `generator` is the script's
    path from the repository root, named in the message that says how to
    bring the files up to date. `orphans` are files found beside the
    generated ones that no generator makes: with `check` they count as out
    of date too."""
    stale = []
    for path, data in sorted(files.items()):
        binary = isinstance(data, bytes)
        if _read(path, binary) == data:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") if binary else open(path, "w", encoding="utf-8") as f:
            f.write(data)
    if check:
        stale += ["%s (no generator makes it)" % os.path.relpath(p, ROOT) for p in sorted(orphans)]
    name = os.path.splitext(os.path.basename(generator))[0]
    if stale:
        print("%s: out of date (rerun %s):\n  %s" % (name, generator, "\n  ".join(stale)), file=sys.stderr)
        return 1
    print("%s: %d files %s" % (name, len(files), "up to date" if check else "written"))
    return 0
