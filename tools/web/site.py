#!/usr/bin/python3
"""The browser build's folder as a site a phone can install and play offline.

After the link, beside game.js/.wasm/.data and the page: the icons (the hub's
truck button, drawn with the game's own icon font and the hub's palette), a
favicon, the web app manifest, the service worker with this build's version
and file list (web/page/sw.js), and a .gz and a .br copy of every file that
compresses, for tools/web/serve.py or any static host to send as they are.

usage: site.py BUILD_WEB_DIR CONTENT_DIR ICON_FONT SW_TEMPLATE
"""
import gzip
import hashlib
import json
import sys
from pathlib import Path

import brotli
from PIL import Image, ImageDraw, ImageFont

# What the page loads, in the order it needs them; the service worker keeps them all.
PAGE = ["index.html", "page.css", "page.js", "offline.js", "game.js", "game.wasm", "game.data",
        "manifest.webmanifest", "favicon.ico"]
ICON_SIZES = [192, 512]
TOUCH_ICON = 180  # iOS's home-screen size
COMPRESSED = {".html", ".css", ".js", ".wasm", ".data", ".webmanifest", ".ico", ".json"}


def colour(rgb):
    return "#%02x%02x%02x" % tuple(rgb)


def draw_icon(size, palette, glyph, font_path):
    """The hub's first game button: the sky's gradient to the edges (a
    maskable icon may be cut to a circle: the button sits well inside), an
    orange rounded square, the white truck."""
    top, bottom = palette["skyTop"], palette["skyBottom"]
    image = Image.new("RGB", (size, size))
    pixels = ImageDraw.Draw(image)
    for y in range(size):
        k = y / max(1, size - 1)
        pixels.line([(0, y), (size, y)], fill=tuple(round(a + (b - a) * k) for a, b in zip(top, bottom)))
    inset = round(size * 0.18)
    pixels.rounded_rectangle([inset, inset, size - inset, size - inset], radius=round(size * 0.12),
                             fill=tuple(palette["button"]))
    font = ImageFont.truetype(font_path, round(size * 0.42))
    pixels.text((size / 2, size / 2), glyph, font=font, fill=tuple(palette["buttonText"]), anchor="mm")
    return image


def write_icons(out, content, font_path):
    palettes = json.loads((content / "palettes.json").read_text())
    palette = palettes["palettes"]["hub"]
    icons = json.loads((content / "icons.json").read_text())["icons"]
    truck = next(i for i in icons if i["name"] == "truck")
    glyph = chr(int(truck["codePoint"].removeprefix("U+"), 16))
    (out / "icons").mkdir(exist_ok=True)
    files = []
    for size in ICON_SIZES + [TOUCH_ICON]:
        name = f"icons/icon-{size}.png"
        draw_icon(size, palette, glyph, font_path).save(out / name, optimize=True)
        files.append(name)
    draw_icon(64, palette, glyph, font_path).save(out / "favicon.ico", sizes=[(16, 16), (32, 32), (48, 48)])
    return palette, files


def write_manifest(out, palette):
    manifest = {
        "name": "minihaul",
        "short_name": "minihaul",
        "description": "Ten one-touch mini-games: trucks, cars, rockets and boxes.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "theme_color": colour(palette["skyTop"]),
        "background_color": "#222233",  # the loading screen's (page.css)
        "icons": [{"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any maskable"}
                  for s in ICON_SIZES],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n")


def write_worker(out, files, template):
    """sw.js: the template with this build's file list and a version that is
    the hash of those files, so any change makes a new worker and cache."""
    digest = hashlib.sha256()
    listed = []
    for name in files:
        data = (out / name).read_bytes()
        digest.update(name.encode() + b"\0" + data)
        listed.append({"url": name, "bytes": len(data)})
    version = digest.hexdigest()[:16]
    text = Path(template).read_text()
    for key, value in {"@VERSION@": json.dumps(version), "@FILES@": json.dumps(listed)}.items():
        if key not in text:
            sys.exit(f"site: {template} has no {key}")
        text = text.replace(key, value)
    (out / "sw.js").write_text(text)
    return version


def compress(out, names):
    for name in names:
        path = out / name
        if path.suffix not in COMPRESSED:
            continue
        data = path.read_bytes()
        # mtime 0: the same build gives the same bytes.
        Path(str(path) + ".gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
        Path(str(path) + ".br").write_bytes(brotli.compress(data, quality=11))


def main(out_dir, content_dir, icon_font, template):
    out, content = Path(out_dir), Path(content_dir)
    for name in PAGE:
        if name not in ("manifest.webmanifest", "favicon.ico") and not (out / name).is_file():
            sys.exit(f"site: {out / name} is missing (build the game target first)")
    palette, icons = write_icons(out, content, icon_font)
    write_manifest(out, palette)
    files = PAGE + icons
    version = write_worker(out, files, template)
    compress(out, files + ["sw.js"])
    sizes = {f: ((out / f).stat().st_size, (out / (f + ".br")).stat().st_size if (out / (f + ".br")).exists()
                 else (out / f).stat().st_size) for f in files + ["sw.js"]}
    plain = sum(a for a, _ in sizes.values())
    served = sum(b for _, b in sizes.values())
    print(f"site: version {version}, {len(sizes)} files, {plain / 1e6:.2f} MB, {served / 1e6:.2f} MB with brotli "
          f"(game.wasm {sizes['game.wasm'][0] / 1e6:.2f} MB, {sizes['game.wasm'][1] / 1e6:.2f} MB with brotli)")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
