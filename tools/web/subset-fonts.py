#!/usr/bin/python3
"""The browser build's two fonts, cut down to what the game draws.

The text font keeps printable ASCII (what the game's code writes: numbers,
"Level 3") and every character of content/'s texts; the icon font keeps the
glyphs content/icons.json names. Hinting goes (stb_truetype does not use it);
the names table stays (the licences). A label with a character the text font
lacks or the engine does not bake (engine/render/font.cpp's ranges), or an
icon the icon font lacks, fails the build with its file and object.

usage: subset-fonts.py CONTENT_DIR TEXT_FONT ICON_FONT OUT_DIR
"""
import json
import logging
import os
import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

ASCII = {chr(c) for c in range(32, 127)}
FONT_SOURCE = Path(__file__).resolve().parents[2] / "engine/render/font.cpp"


def baked_ranges():
    """The code points the engine's text atlas holds (anything else draws as '?'), from font.cpp's kRanges."""
    match = re.search(r"kRanges\[\] = \{(.*?)\};", FONT_SOURCE.read_text())
    if not match:
        sys.exit(f"subset-fonts: no kRanges in {FONT_SOURCE}")
    pairs = re.findall(r"\{\s*(0x[0-9a-fA-F]+|\d+)\s*,\s*(\d+)\s*\}", match.group(1))
    return [(int(first, 0), int(first, 0) + int(count)) for first, count in pairs]


def content_files(content):
    return sorted(p for p in Path(content).rglob("*.json") if p.is_file())


def strings(value):
    """Every string in a JSON value, keys included."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def labels(value, path=""):
    """(object path, text) of every TextLabel in a scene or template."""
    if isinstance(value, dict):
        name = value.get("name")
        here = f"{path}/{name}" if isinstance(name, str) and path else (name if isinstance(name, str) else path)
        for component in value.get("components", []) if isinstance(value.get("components"), list) else []:
            if isinstance(component, dict) and component.get("type") == "TextLabel":
                text = (component.get("fields") or {}).get("text")
                if isinstance(text, str):
                    yield here, text
        for k, v in value.items():
            if k != "components":
                yield from labels(v, here)
    elif isinstance(value, list):
        for v in value:
            yield from labels(v, path)


def cut(source, out, codepoints):
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = []
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    font.save(out)
    return TTFont(out).getBestCmap() or {}  # none when nothing asked for is in the font


def main(content, text_font, icon_font, out_dir):
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # its notes on tables it drops
    os.makedirs(out_dir, exist_ok=True)
    documents = [(p, json.loads(p.read_text(encoding="utf-8"))) for p in content_files(content)]
    chars = set(ASCII)
    for _, doc in documents:
        for s in strings(doc):
            chars.update(s)
    problems = []

    text_cmap = cut(text_font, os.path.join(out_dir, os.path.basename(text_font)), {ord(c) for c in chars})
    baked = baked_ranges()
    drawn = lambda c: ord(c) in text_cmap and any(a <= ord(c) < b for a, b in baked)
    for path, doc in documents:
        for obj, text in labels(doc):
            missing = sorted({c for c in text if not drawn(c) and c not in "\n\t"})
            if missing:
                shown = ", ".join(f"U+{ord(c):04X} {c!r}" for c in missing)
                problems.append(f"{path}: object {obj}: TextLabel.text {text!r}: the game cannot draw {shown}")

    icons = json.loads(Path(content, "icons.json").read_text(encoding="utf-8"))["icons"]
    wanted = {icon["name"]: int(icon["codePoint"].removeprefix("U+"), 16) for icon in icons}
    icon_cmap = cut(icon_font, os.path.join(out_dir, os.path.basename(icon_font)), set(wanted.values()))
    for name, code in wanted.items():
        if code not in icon_cmap:
            problems.append(f"{content}/icons.json: icon {name}: the icon font has no U+{code:04X}")

    for p in problems:
        print("subset-fonts: " + p, file=sys.stderr)
    if problems:
        return 1
    print(f"subset-fonts: {len(text_cmap)} characters of {os.path.basename(text_font)}, "
          f"{len(icon_cmap)} icons of {os.path.basename(icon_font)}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
