#!/usr/bin/env python3
"""Only two identifiers in our C++ may hold a letter outside ASCII.

CoinСount and SpeedСount are spelt with a Cyrillic С (U+0421), as the level
data and the by-name calls have them; any other non-ASCII letter in code is
a slip that makes a name look right and not match. Each declaration of the
two carries its plain spelling in a comment on the same line, so a search
for CoinCount or SpeedCount finds the handler.

Comments and string literals may hold anything. Usage:
    check_identifiers.py [REPO_ROOT]     (default: this script's repository)
Exits 1 listing every offence as FILE:LINE: what.
"""

import os
import sys

FOLDERS = ("engine", "shell", "games", "props", "bots", "app", "tests", "bench", "fuzz", "web")
EXTENSIONS = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")

CYRILLIC_ES = "\u0421"
# The allowed names and the plain spelling their declarations must mention.
ALLOWED = {"Coin" + CYRILLIC_ES + "ount": "CoinCount", "Speed" + CYRILLIC_ES + "ount": "SpeedCount"}

# A name after one of these is a use (a call, a return value), not a declaration.
NOT_A_TYPE = {"return", "co_return", "co_await", "co_yield", "throw", "case", "else", "do", "new", "delete",
              "sizeof", "alignof", "decltype", "goto", "and", "or", "not"}


def is_word(c):
    return c == "_" or c.isascii() and c.isalnum() or not c.isascii()


def lex(text):
    """The code tokens and the comments of a C++ source.

    Returns (tokens, comments): tokens are (kind, text, line) with kind "word"
    (identifiers, keywords and numbers, any non-ASCII character included) or
    "punct"; comments are (line, text), one per physical line a comment touches.
    String and character literals, raw strings included, are dropped.
    """
    tokens, comments = [], []
    i, line, n = 0, 1, len(text)

    def comment(body, first_line):
        for k, part in enumerate(body.split("\n")):
            comments.append((first_line + k, part))

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c in " \t\r\f\v" or text.startswith("\\\n", i):
            line += text.count("\n", i, i + 2)
            i += 2 if c == "\\" else 1
        elif text.startswith("//", i):
            end = i
            while end < n and text[end] != "\n":
                end += 2 if text.startswith("\\\n", end) else 1  # a spliced comment runs on
            comment(text[i:end], line)
            line += text.count("\n", i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            comment(text[i:end], line)
            line += text.count("\n", i, end)
            i = end
        elif c in "\"'":
            # A ' inside a number is a digit separator (1'000), not a literal.
            if c == "'" and tokens and tokens[-1][0] == "word" and tokens[-1][1][0].isdigit() and \
                    tokens[-1][2] == line and i > 0 and is_word(text[i - 1]):
                j = i + 1
                while j < n and is_word(text[j]):
                    j += 1
                tokens[-1] = ("word", tokens[-1][1] + text[i:j], line)
                i = j
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            line += text.count("\n", i, j)  # an escaped line break inside the literal
            i = j + 1 if j < n and text[j] == c else j
        elif is_word(c):
            j = i
            while j < n and is_word(text[j]):
                j += 1
            word = text[i:j]
            if j < n and text[j] == '"' and word in ("R", "u8R", "uR", "UR", "LR"):
                open_paren = text.find("(", j)
                delimiter = text[j + 1:open_paren]
                end = text.find(")" + delimiter + '"', open_paren)
                end = n if end < 0 else end + len(delimiter) + 2
                line += text.count("\n", i, end)
                i = end
                continue
            if j < n and text[j] in "\"'" and word in ("u8", "u", "U", "L"):
                i = j  # the prefix of a literal: the literal is dropped next
                continue
            tokens.append(("word", word, line))
            i = j
        else:
            two = text[i:i + 2]
            if two in ("::", "->"):
                tokens.append(("punct", two, line))
                i += 2
            else:
                tokens.append(("punct", c, line))
                i += 1
    return tokens, comments


def problems_in(text):
    """(line, message) for every offence in one source text."""
    tokens, comments = lex(text)
    comments_on = {}
    for ln, body in comments:
        comments_on.setdefault(ln, []).append(body)
    found = []
    for k, (kind, word, ln) in enumerate(tokens):
        if kind != "word" or word.isascii():
            continue
        if word not in ALLOWED:
            where = ", ".join("U+%04X" % ord(ch) for ch in word if not ch.isascii())
            found.append((ln, "non-ASCII identifier %r (%s)" % (word, where)))
            continue
        before = tokens[k - 1] if k > 0 else ("punct", ";", ln)
        declares = before[1] == ">" or before[0] == "word" and before[1] not in NOT_A_TYPE
        plain = ALLOWED[word]
        if declares and not any(plain in body for body in comments_on.get(ln, [])):
            found.append((ln, "declaration of %s without its plain spelling in a comment on the line "
                              "(// %s, with a Cyrillic %s)" % (word, plain, CYRILLIC_ES)))
    return found


def sources(root):
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(EXTENSIONS):
                    yield os.path.join(base, name)


# Cases the scan must get right, tried before every run so a lexer that has
# gone blind cannot pass the tree: (source, the lines it must report).
C = CYRILLIC_ES
SELF_CHECKS = [
    ("int Bad%sount = 0;\n" % C, [1]),
    ("void Coin%sount();  // CoinCount, with a Cyrillic %s\n" % (C, C), []),
    ("void Coin%sount();\n" % C, [1]),
    ("void Coin%sount();  // SpeedCount\n" % C, [1]),
    ("void G::Coin%sount() {}\nx.subscribe(this, &G::Speed%sount);\n" % (C, C), []),
    ("// Ж in a comment\n/* Ж\n Ж */ const char* s = \"Ж\";\nchar c = 'Ж';\n", []),
    ('auto r = R"xy(Ж )x" Ж)xy";\nint n = 1\'000;\nint Жx;\n', [3]),
    ('const char* s = "a\\\nЖ";\nint Жy;\n', [3]),
    ('auto s = u8"Ж"; auto w = L\'Ж\';\nint a\u00e9 = 0;\n', [2]),
]


def self_check():
    failures = []
    for source, expected in SELF_CHECKS:
        got = [ln for ln, _ in problems_in(source)]
        if got != expected:
            failures.append("self-check: %r reported lines %s, expected %s" % (source, got, expected))
    return failures


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    failures = self_check()
    scanned = 0
    for path in sources(root):
        scanned += 1
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        for ln, message in problems_in(text):
            failures.append("%s:%d: %s" % (os.path.relpath(path, root), ln, message))
    if scanned == 0:
        failures.append("no C++ sources under %s" % root)
    for failure in failures:
        print(failure)
    if failures:
        print("identifiers: %d problem(s); only %s may be non-ASCII" % (len(failures), " and ".join(ALLOWED)))
        return 1
    print("identifiers: %d files, only %s non-ASCII, each declaration with its plain spelling"
          % (scanned, " and ".join(ALLOWED)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
