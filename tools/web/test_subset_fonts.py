"""subset-fonts.py on small content folders: what it keeps, and the labels
and icons it refuses. `make web-test` runs it (it needs the web build's
fonttools): /usr/bin/python3 -m unittest discover -s tools/web -p 'test_*.py'"""
import contextlib
import importlib.util
import io
import json
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

HERE = Path(__file__).resolve().parent
TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
ICON_FONT = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
spec = importlib.util.spec_from_file_location("subset_fonts", HERE / "subset-fonts.py")
subset_fonts = importlib.util.module_from_spec(spec)
spec.loader.exec_module(subset_fonts)


def scene(*texts):
    label = lambda i, t: {"name": f"Label{i}", "components": [{"type": "TextLabel", "fields": {"text": t}}]}
    return {"format": 1, "objects": [{"name": "Canvas", "children": [label(i, t) for i, t in enumerate(texts)]}]}


class SubsetFonts(unittest.TestCase):
    def run_on(self, texts, icons):
        with tempfile.TemporaryDirectory() as folder:
            content, out = Path(folder, "content"), Path(folder, "fonts")
            (content / "scenes").mkdir(parents=True)
            (content / "scenes" / "Menu.json").write_text(json.dumps(scene(*texts)))
            (content / "icons.json").write_text(json.dumps(
                {"format": 1, "icons": [{"name": n, "codePoint": c} for n, c in icons]}))
            said = io.StringIO()
            with contextlib.redirect_stderr(said), contextlib.redirect_stdout(io.StringIO()):
                rc = subset_fonts.main(str(content), TEXT_FONT, ICON_FONT, str(out))
            cmaps = [set(TTFont(out / Path(f).name).getBestCmap()) for f in (TEXT_FONT, ICON_FONT)] if rc == 0 else None
            return rc, said.getvalue(), cmaps

    def test_keeps_ascii_the_content_and_the_named_icons(self):
        rc, said, (text, icons) = self.run_on(["Привет, Zoë"], [("truck", "U+1F69A"), ("star", "U+2605")])
        self.assertEqual(rc, 0, said)
        self.assertEqual(text, set(range(32, 127)) | {ord(c) for c in "Приветë"})
        self.assertEqual(icons, {0x1F69A, 0x2605})

    def test_refuses_what_the_game_cannot_draw(self):
        for texts, icons, named in [
            (["Go 🚚"], [("truck", "U+1F69A")], "U+1F69A"),  # not in the text font
            (["Snow ☃"], [("truck", "U+1F69A")], "U+2603"),  # in the font, not in the engine's atlas
            (["Go"], [("ghost", "U+10FFFD")], "icon ghost"),  # not in the icon font
        ]:
            rc, said, _ = self.run_on(texts, icons)
            self.assertEqual(rc, 1, texts)
            self.assertIn(named, said)
            if "icon" not in named:
                self.assertIn("object Canvas/Label0", said)


if __name__ == "__main__":
    unittest.main()
