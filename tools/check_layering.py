#!/usr/bin/env python3
"""The include rules of docs/engine.md ("Modules and their direction"), checked
over the source tree. ctest runs it (the `layering` test); it prints every
broken rule with its file and line and exits 1.

- engine/ includes nothing of the project outside engine/, and its CMake
  files name no folder of the project outside engine/;
- shell/ includes no game (games/);
- a module's internal/ headers are its own: no other code includes them, no
  bench ever; a test only from the sources of that module's test-only target
  `mh_MODULE_internal_for_tests` (in tests/), whose definition carries a
  comment saying why.

The engine's own modules are held to their direction by the build itself
(include roots of links, engine/CMakeLists.txt); this covers what the
include path alone cannot.

usage: check_layering.py [ROOT]     (ROOT: the repository, default: this script's)
       check_layering.py --self-test
"""

import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
INTERNAL = re.compile(r"^(.*?)/internal/")
TEST_TARGET = re.compile(r"^mh_(\w+)_internal_for_tests$")
SOURCE_DIR_PATH = re.compile(r"\$\{(?:CMAKE_SOURCE_DIR|PROJECT_SOURCE_DIR|CMAKE_HOME_DIRECTORY)\}/([\w.-]+)")


def project_folders(root):
    """The repository's own top-level folders (build trees and hidden ones left out)."""
    return {
        name
        for name in os.listdir(root)
        if os.path.isdir(os.path.join(root, name)) and not name.startswith((".", "build"))
    }


def walk(root, folder, accept):
    """Repository-relative paths of the files under `folder` that `accept` takes, sorted."""
    found = []
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
        for name in sorted(filenames):
            if accept(name):
                found.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return found


def includes(root, path):
    """(line number, include as written, repository-relative path it names) of every include of a file.

    A quoted include is first looked for beside the file, as the compiler
    does; otherwise it (or a bracketed one) names a path from the root."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, written = match.groups()
            named = written
            if quote == '"':
                beside = os.path.normpath(os.path.join(os.path.dirname(path), written)).replace(os.sep, "/")
                if written.startswith(".") or os.path.isfile(os.path.join(root, beside)):
                    named = beside
            yield number, written, os.path.normpath(named).replace(os.sep, "/")


def cmake_commands(text):
    """(command, arguments, line, preceding comment lines) of each command of a CMake file."""
    lines = text.splitlines()
    comments = []
    index = 0
    while index < len(lines):
        stripped = lines[index].strip()
        if stripped.startswith("#"):
            comments.append(stripped)
            index += 1
            continue
        start = re.match(r"(\w+)\s*\(", stripped)
        if not start:
            comments = [] if stripped else comments
            index += 1
            continue
        body, first, depth = "", index, 0
        while index < len(lines):
            segment = lines[index].split("#", 1)[0]
            body += segment + "\n"
            depth += segment.count("(") - segment.count(")")
            index += 1
            if depth <= 0:
                break
        arguments = body[body.index("(") + 1 : body.rindex(")")].split()
        yield start.group(1).lower(), arguments, first + 1, comments
        comments = []


def internal_test_sources(root, problems):
    """{module folder: set of test sources allowed to include its internal/ headers}, from tests/**/CMakeLists.txt."""
    allowed = {}
    for cmake in walk(root, "tests", lambda name: name == "CMakeLists.txt"):
        folder = os.path.dirname(cmake)
        with open(os.path.join(root, cmake), encoding="utf-8") as f:
            text = f.read()
        for command, arguments, line, comments in cmake_commands(text):
            if command not in ("add_library", "target_sources") or not arguments:
                continue
            target = TEST_TARGET.match(arguments[0])
            if not target:
                continue
            if command == "add_library" and not comments:
                problems.append(f"{cmake}:{line}: {arguments[0]} needs a comment above it saying why its tests reach internal headers")
            for argument in arguments[1:]:
                if not argument.endswith(SOURCE_SUFFIXES):
                    continue
                source = re.sub(r"^\$\{CMAKE_CURRENT_(?:LIST|SOURCE)_DIR\}/", "", argument)
                source = os.path.normpath(os.path.join(folder, source)).replace(os.sep, "/")
                allowed.setdefault(f"engine/{target.group(1)}", set()).add(source)
    return allowed


def check(root):
    """Every broken rule under `root`, as 'path:line: what' lines."""
    problems = []
    folders = project_folders(root)
    allowed = internal_test_sources(root, problems)
    for top in sorted(folders):
        for path in walk(root, top, lambda name: name.endswith(SOURCE_SUFFIXES)):
            for line, written, named in includes(root, path):
                first = named.split("/", 1)[0]
                where = f"{path}:{line}: includes {written}"
                if top == "engine" and first in folders and first != "engine":
                    problems.append(f"{where}: engine/ includes nothing outside engine/")
                if top == "shell" and first == "games":
                    problems.append(f"{where}: shell/ uses no game")
                internal = INTERNAL.match(named)
                if not internal or path.startswith(internal.group(1) + "/"):
                    continue
                owner = internal.group(1)
                if top == "bench":
                    problems.append(f"{where}: a bench uses public headers only (give it a public seam)")
                elif top == "tests" and path in allowed.get(owner, ()):
                    continue
                elif top == "tests":
                    target = f"mh_{owner.removeprefix('engine/')}_internal_for_tests"
                    problems.append(f"{where}: only sources of {target} may include {owner}'s internal headers")
                else:
                    problems.append(f"{where}: internal to {owner}/")
    for cmake in walk(root, "engine", lambda name: name == "CMakeLists.txt" or name.endswith(".cmake")):
        with open(os.path.join(root, cmake), encoding="utf-8") as f:
            for line, text in enumerate(f, 1):
                for folder in SOURCE_DIR_PATH.findall(text.split("#", 1)[0]):
                    if folder in folders and folder != "engine":
                        problems.append(f"{cmake}:{line}: names {folder}/: engine/ builds from nothing outside engine/")
    return problems


def self_test():
    """Plants one breach of each rule in a small tree and checks each is reported, and that the clean tree passes."""
    clean = {
        "engine/core/a.h": '#include "engine/physics/physics.h"\n#include <AL/al.h>\n',
        "engine/physics/physics.h": "",
        "engine/physics/internal/world.h": "",
        "engine/physics/world.cpp": '#include "engine/physics/internal/world.h"\n',
        "engine/platform/CMakeLists.txt": "target_include_directories(mh_platform PRIVATE ${CMAKE_SOURCE_DIR}/engine/platform)\n",
        "shell/menu.cpp": '#include "shell/menu.h"\n#include "engine/core/a.h"\n',
        "shell/menu.h": "",
        "games/runner/runner.cpp": '#include "shell/menu.h"\n',
        "bench/step_bench.cpp": '#include "engine/physics/physics.h"\n',
        "tests/physics/world_test.cpp": '#include "engine/physics/internal/world.h"\n',
        "tests/physics/CMakeLists.txt": "# The world's bookkeeping is tested below the component API.\n"
        "add_library(mh_physics_internal_for_tests OBJECT\n  ${CMAKE_CURRENT_LIST_DIR}/world_test.cpp)\n",
        "web/main.cpp": '#include "engine/core/a.h"\n',
    }
    breaches = [
        ("engine/core/b.cpp", '#include "web/shim.h"\n', "engine/core/b.cpp:1: includes web/shim.h"),
        ("engine/core/c.cpp", '#include "../../shell/menu.h"\n', "engine/core/c.cpp:1: includes ../../shell/menu.h"),
        ("engine/platform/web.cmake", "include_directories(${CMAKE_SOURCE_DIR}/web/include)\n", "engine/platform/web.cmake:1: names web/"),
        ("shell/hub.cpp", '#include "games/runner/runner.h"\n', "shell/hub.cpp:1: includes games/runner/runner.h"),
        ("bench/world_bench.cpp", '#include "engine/physics/internal/world.h"\n', "bench/world_bench.cpp:1: includes engine/physics/internal/world.h"),
        ("tests/physics/other_test.cpp", '#include "engine/physics/internal/world.h"\n', "tests/physics/other_test.cpp:1: includes"),
        ("games/runner/car.cpp", '#include "engine/physics/internal/world.h"\n', "games/runner/car.cpp:1: includes"),
        ("engine/core/d.cpp", '#include "engine/physics/internal/world.h"\n', "engine/core/d.cpp:1: includes"),
        ("tests/render/CMakeLists.txt", "add_library(mh_render_internal_for_tests OBJECT x_test.cpp)\n", "tests/render/CMakeLists.txt:1: mh_render_internal_for_tests needs a comment"),
    ]

    def tree(files):
        root = tempfile.mkdtemp(prefix="layering-")
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return root

    failures = [f"the clean tree: {p}" for p in check(tree(clean))]
    for path, text, expected in breaches:
        found = check(tree({**clean, path: text}))
        if len(found) != 1 or not found[0].startswith(expected):
            failures.append(f"planted {path} ({text.strip()}): expected one report starting {expected!r}, got {found}")
    for failure in failures:
        print(f"check_layering self-test: {failure}")
    print(f"check_layering self-test: {len(breaches) + 1 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    print(f"check_layering: {len(problems)} broken include rule(s)" if problems else "check_layering: every include follows the layering")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
