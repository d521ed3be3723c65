"""The level generators' shared kit: scene-building helpers and the command line.

Every generator under tools/levelgen/ builds its scenes and templates from
these pieces and ends in `main`, so writing, `--check` and `--list` behave
the same for all of them. Writing and checking the files themselves is
content_files.py's job (the model builder uses it too).

The generators were written one by one and write their objects a little
differently (whole numbers as 1 or 1.0, an empty "components" list or none,
a position on every object or only where set). Each way is sound scene data,
and the files are committed, so each generator keeps its own: a `Kit` holds
one generator's way, and its object builders follow it.
"""

import argparse
import json
import os

from content_files import ROOT, write_or_check

CONTENT = os.path.join(ROOT, "content")
WHITE = (1, 1, 1, 1)
CENTRE = (0.5, 0.5)
# The 1080 x 1920 portrait layout every canvas is drawn for.
REFERENCE_RESOLUTION = [1080, 1920]
# Stated in a scene with falling bodies, because a scene loaded before it may have changed it.
PHYSICS = {"gravity": [0, -9.81, 0], "step": 0.02}
# The sound manager's field for each effect, and the clip it plays: the same in every scene.
SOUND_CLIPS = {
    "buttonPress": "button", "gameOverFx": "game_over", "gameWinFx": "game_win", "placePart": "place_part",
    "motorFx": "motor", "signalFx": "signal", "coinFx": "coin", "boxFx": "box", "oilFx": "oil",
    "carbreakFx": "car_break", "truckcrashFX": "truck_crash", "cubefinishFX": "cube_finish",
    "cubecolorFX": "cube_color", "bombacubeFX": "bomb_cube",
}


# The end card every game shows when a level ends (Kit.end_card): canvas units of the 1080 x 1920 layout;
# its fonts are steps of the type scale (heading, body, button).
CARD_DIM = (0.05, 0.08, 0.12, 0.6)
CARD_FACE = (0.98, 0.98, 1.0, 0.96)
CARD_INK = (0.12, 0.16, 0.22, 1)
CARD_SOFT_INK = (0.3, 0.34, 0.42, 1)
CARD_COIN_INK = (0.78, 0.55, 0.05, 1)
CARD_LOSS_INK = (0.78, 0.2, 0.18, 1)
CARD_WIN = (0.25, 0.75, 0.35, 1)
CARD_RETRY = (0.93, 0.36, 0.33, 1)
CARD_HUB = (0.3, 0.45, 0.8, 1)
CONFETTI = (1.0, 0.75, 0.3, 1)
CARD_SIZE_X = 900
# Turned on its side the layout shrinks while its text keeps its size: the card widens so a line stays one line.
CARD_LANDSCAPE_X = 1500
CARD_PAD = 50
CARD_GAP = 40
CARD_TITLE_HEIGHT = 150
CARD_LINE_HEIGHT = 90
CARD_TITLE_FONT = 72
CARD_LINE_FONT = 44
CARD_BUTTON_FONT = 56
CARD_BUTTON_SIZE = (400, 160)


def whole(v):
    """A canvas coordinate as an int when it is one (190, not 190.0)."""
    return int(v) if float(v).is_integer() else r3(v)


def card_button(name, text, method, color=CARD_WIN, component=None, extra=()):
    """A button of an end card: `method` of `component` (the panel's own when None) on the panel; with
    `extra` components (a MoveMenu) the button carries its own and its click calls them on itself."""
    return {"name": name, "text": text, "method": method, "color": color, "component": component,
            "extra": list(extra), "on_self": bool(extra)}


def r3(v):
    """Three places, as a float (adding 0.0 turns -0.0 into 0.0)."""
    return round(v + 0.0, 3)


def vec(*values):
    return [r3(v) for v in values]


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def model(reference, color=None, cast_shadows=None):
    """A Model showing `reference` ("folder/name" or "folder/name#Node"), tinted by `color` when given."""
    fields = {"model": reference}
    if color is not None:
        fields["color"] = list(color)
    if cast_shadows is not None:
        fields["castShadows"] = cast_shadows
    return comp("Model", **fields)


def ref(path):
    return {"ref": path}


def template(root):
    return {"format": 1, "root": root}


def scene_doc(objects, physics=None, look=None):
    """A scene document: its look (the palette and such) right after the format, when given."""
    doc = {"format": 1}
    if look is not None:
        doc["look"] = look
    if physics is not None:
        doc["physics"] = dict(physics)
    doc["objects"] = objects
    return doc


# ---------------------------------------------------------------------------
# Canvas components.

def rect(anchor_min, anchor_max, position=None, size=(0, 0), pivot=None):
    """A UiRect. An unset pivot or position is not written (the engine's defaults: the centre, no offset)."""
    fields = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max)}
    if pivot is not None:
        fields["pivot"] = list(pivot)
    if position is not None:
        fields["position"] = list(position)
    fields["size"] = list(size)
    return comp("UiRect", **fields)


def landscape_rect(anchor, pivot, position, size):
    """A LandscapeRect: where a canvas rect goes while the screen is wider than tall. The portrait
    layout shrinks to stay whole there while its text keeps its size, so a line may need more room."""
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor)}
    if pivot is not None:
        fields["pivot"] = list(pivot)
    fields["position"] = list(position)
    fields["size"] = list(size)
    return comp("LandscapeRect", **fields)


def inset(bottom, top):
    """The whole width, between `bottom` and `top` canvas units off the screen's edges."""
    return rect((0, 0), (1, 1), (0, (bottom - top) / 2), (0, -(bottom + top)))


def image(color, **fields):
    return comp("Image", color=list(color), **fields)


def text_label(text, font, color=WHITE, align="MiddleCenter"):
    return comp("TextLabel", text=text, fontSize=font, color=list(color), align=align)


def button_component(target, component, method):
    """A Button whose click calls `method` of `component` on the object at `target`."""
    return comp("Button", onClick=[{"target": ref(target), "component": component, "method": method}])


# How a label that fills its parent (a button's caption) writes its rect.
FILL_BARE = {}
FILL_PLACED = {"position": (0, 0)}
FILL_CENTRED = {"pivot": CENTRE, "position": (0, 0)}


class Kit:
    """The object builders, writing objects one generator's way.

    floats: positions, rotations, scales and shape sizes rounded to three
        places as floats (1 is written 1.0); otherwise rounded as they are.
    empty_components: an object without components still gets "components": [].
    positions: every object gets a position, the origin where none is given.
    fill: how a caption's rect fills its button (FILL_BARE, FILL_PLACED, FILL_CENTRED).
    """

    def __init__(self, floats=True, empty_components=False, positions=False, fill=FILL_BARE):
        self.floats = floats
        self.empty_components = empty_components
        self.positions = positions
        self.fill = fill

    def numbers(self, values):
        return [r3(v) if self.floats else round(v, 3) for v in values]

    def obj(self, name, position=None, rotation=None, components=None, children=None, tag=None, active=None,
            layer=None, scale=None):
        o = {"name": name}
        if tag:
            o["tag"] = tag
        if layer:
            o["layer"] = layer
        if active is not None:
            o["active"] = active
        if position is not None or self.positions:
            o["position"] = self.numbers(position if position is not None else (0, 0, 0))
        if rotation is not None and any(abs(a) > 1e-9 for a in rotation):
            o["rotation"] = self.numbers(rotation)
        if scale is not None:
            o["scale"] = self.numbers(scale)
        if components:
            o["components"] = components
        elif self.empty_components:
            o["components"] = []
        if children:
            o["children"] = children
        return o

    def shape(self, kind, size, color, material=None):
        """A Shape; `material` gives it a ground look ("grass", "asphalt", "sand", "rock")."""
        extra = {"material": material} if material else {}
        return comp("Shape", kind=kind, size=self.numbers(size), color=color, **extra)

    def ui(self, name, anchor_min, anchor_max, pivot, position, size, components=(), children=(), **fields):
        """A canvas object: its rect, then its other components."""
        return self.obj(name, components=[rect(anchor_min, anchor_max, position, size, pivot)] + list(components),
                        children=list(children), **fields)

    def label(self, name, text, font, color=WHITE, anchor=None, position=(0, 0), size=(0, 0), pivot=CENTRE,
              align="MiddleCenter"):
        """A text at `anchor`, or filling its parent when no anchor is given."""
        if anchor is None:
            return self.ui(name, (0, 0), (1, 1), self.fill.get("pivot"), self.fill.get("position"), (0, 0),
                           [text_label(text, font, color, align)])
        return self.ui(name, anchor, anchor, pivot, position, size, [text_label(text, font, color, align)])

    def button(self, name, anchor, position, size, color, text, font, target, component, method, extra=(),
               pivot=CENTRE):
        """A coloured button with its caption; `extra` components come before the Button."""
        return self.ui(name, anchor, anchor, pivot, position, size,
                       [image(color)] + list(extra) + [button_component(target, component, method)],
                       [self.label("Label", text, font)])

    def canvas(self, children, components=(), match=None):
        """The canvas: Expand keeps the whole portrait layout on every screen shape, unless
        `match` blends width and height instead."""
        fit = {"match": match} if match is not None else {"screenMatchMode": "Expand"}
        return self.obj("Canvas", components=[comp("Canvas", referenceResolution=list(REFERENCE_RESOLUTION), **fit)]
                        + list(components), children=children)

    def crash_effect(self, color, pieces=28, shake_time=0.35, shake_amount=0.25, size=2.2):
        """The shared crash: debris in `color` (`size` times a confetti piece: more for a camera
        further off) and a short camera shake; the level manager's `crashEffect` names it."""
        return self.obj("CrashEffect", components=[
            comp("ParticleEffect", color=list(color), lifetime=0.9, size=size, speed=1.4),
            comp("CrashEffect", pieces=pieces, shakeTime=shake_time, shakeAmount=shake_amount)])

    def first_move_hand(self, size=120):
        """The hand that shows a newcomer the first move (a FirstPlayHint with a target names it): a
        direct child of the Canvas anchored at its lower left, its fingertip (top centre) the pivot,
        drawn as the renderer's hand (the name says so), hidden at rest."""
        return self.ui("Hand", (0, 0), (0, 0), (0.5, 1), (0, 0), (size, size),
                       [comp("Image", color=[1, 1, 1, 0.9])], active=False)

    def flying_coin(self, size=64):
        """The coin that flies from a pickup to the counter (a CoinFlight on the counter's label
        names it): a direct child of the Canvas, anchored at its lower left, hidden at rest."""
        return self.ui("FlyingCoin", (0, 0), (0, 0), (0.5, 0.5), (0, 0), (size, size),
                       [comp("Image", sprite="images/coin.png")],
                       active=False)

    def end_card(self, name, component, title, buttons, fields=None, lines=(), level_key=None, coin_key=None,
                 reason=False, confetti=False, nested=False, title_color=CARD_INK):
        """A level-end panel as every game shows it: a dim over the whole screen that takes every press, and
        a white card on it that pops in, holding, top to bottom, the title, the "Level N" line (EndCard fills
        it from `level_key`), the game's own `lines` ((name, text) or (name, text, colour): labels its code writes), the coins won
        (from `coin_key`), the reason of a loss ("Reason", which the manager writes) and the `buttons`
        (card_button specs) in a row. The panel carries `component` (the next-level or restart button, with
        `fields`; None for a panel whose buttons carry their own) and an EndCard, which fills the lines, throws
        the confetti and takes the tutorial hands away. The texts are children of
        the panel itself, over the card, so the paths a game already uses stay; `nested` puts them inside
        the card instead (they pop with it). Hidden at rest, as the level managers expect."""
        path = "Canvas/" + name
        rows = [("Title", title, CARD_TITLE_FONT, title_color, CARD_TITLE_HEIGHT)]
        if level_key:
            rows.append(("Level", "Level", CARD_LINE_FONT, CARD_SOFT_INK, CARD_LINE_HEIGHT))
        rows += [(line[0], line[1], CARD_LINE_FONT, line[2] if len(line) > 2 else CARD_SOFT_INK, CARD_LINE_HEIGHT)
                 for line in lines]
        if coin_key:
            rows.append(("Coins", "", CARD_LINE_FONT, CARD_COIN_INK, CARD_LINE_HEIGHT))
        if reason:
            rows.append(("Reason", "", CARD_LINE_FONT, CARD_LOSS_INK, CARD_LINE_HEIGHT))
        height = 2 * CARD_PAD + sum(r[4] for r in rows) + CARD_GAP + CARD_BUTTON_SIZE[1]
        top = height / 2 - CARD_PAD
        content = []
        for row_name, text, font, colour, row_height in rows:
            at = (0, whole(top - row_height / 2))
            row = self.label(row_name, text, font, colour, anchor=CENTRE, position=at, size=(CARD_SIZE_X - 60, row_height))
            row["components"].insert(1, landscape_rect(CENTRE, CENTRE, at, (CARD_LANDSCAPE_X - 60, row_height)))
            content.append(row)
            top -= row_height
        parent = path + "/Card" if nested else path
        step = CARD_BUTTON_SIZE[0] + CARD_GAP
        for i, b in enumerate(buttons):
            x = whole((i - (len(buttons) - 1) / 2) * step)
            target = parent + "/" + b["name"] if b["on_self"] else path
            content.append(self.button(b["name"], CENTRE, (x, whole(-height / 2 + CARD_PAD + CARD_BUTTON_SIZE[1] / 2)),
                                       CARD_BUTTON_SIZE, b["color"], b["text"], CARD_BUTTON_FONT, target,
                                       b["component"] or component, b["method"], b["extra"]))
        card_fields = {}
        if level_key:
            card_fields.update(levelKey=level_key, levelText=ref(parent + "/Level"))
        if coin_key:
            card_fields.update(coinKey=coin_key, coinsText=ref(parent + "/Coins"))
        if confetti:
            card_fields["confetti"] = ref(path + "/Confetti")
            # Over the card (overUi), thrown by EndCard where the camera shows it.
            content.append(self.obj("Confetti", components=[comp("ParticleEffect", lifetime=2.5, color=list(CONFETTI),
                                                                 overUi=True)]))
        card = self.ui("Card", CENTRE, CENTRE, CENTRE, (0, 0), (CARD_SIZE_X, height),
                       [landscape_rect(CENTRE, CENTRE, (0, 0), (CARD_LANDSCAPE_X, height)), image(CARD_FACE),
                        comp("PopIn")], content if nested else ())
        panel_components = [image(CARD_DIM, raycastTarget=True)]
        if component:
            panel_components.append(comp(component, **(fields or {})))
        panel_components.append(comp("EndCard", **card_fields))
        return self.ui(name, (0, 0), (1, 1), CENTRE, (0, 0), (0, 0), panel_components,
                       [card] + ([] if nested else content), active=False)

    def sound_manager(self):
        clips = {field: {"clip": clip} for field, clip in SOUND_CLIPS.items()}
        return self.obj("SoundManager", components=[comp("AudioSource"),
                                                    comp("SoundManager", fxSource=ref("SoundManager"), **clips)])


# ---------------------------------------------------------------------------
# Writing.

def dump(doc):
    return json.dumps(doc, indent=1) + "\n"


def dump_compact(doc, indent):
    """JSON where whatever fits in 110 columns stays on one line (a vector, a
    shape, a small component), so a level reads a few lines per object."""
    def write(v, depth):
        pad = " " * (indent * depth)
        flat = json.dumps(v)
        if len(flat) + len(pad) <= 110 or not isinstance(v, (dict, list)) or not v:
            return flat
        inner = pad + " " * indent
        if isinstance(v, dict):
            items = [inner + json.dumps(k) + ": " + write(x, depth + 1) for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        return "[\n" + ",\n".join(inner + write(x, depth + 1) for x in v) + "\n" + pad + "]"
    return write(doc, 0) + "\n"


class Files(dict):
    """{path: text or bytes} of the files a generator owns, with a line for `--list` on some."""

    def __init__(self, dump=dump):
        super().__init__()
        self.dump = dump
        self.notes = {}

    def add(self, path, data, note=None):
        self[path] = data
        if note is not None:
            self.notes[path] = note

    def scene(self, name, doc):
        self.add(os.path.join(CONTENT, "scenes", name + ".json"), self.dump(doc))

    def template(self, name, doc, note=None):
        """The template NAME (such as "parking/level03"), written with the Files' dump."""
        self.add(os.path.join(CONTENT, "templates", name + ".json"), self.dump(doc), note)


def main(script, doc, build, options=None, argv=None):
    """The command line every generator shares; returns the exit status.

    `script` is the generator's __file__ and `doc` its docstring (the first
    line is the help's description). `build(args)` returns its Files;
    `options(parser)`, when given, adds the generator's own options.
    """
    ap = argparse.ArgumentParser(description=doc.split("\n")[0])
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true",
                      help="write nothing; fail, naming each one, if any file differs from what would be written")
    mode.add_argument("--list", action="store_true", help="print the files it would write, and write nothing")
    if options:
        options(ap)
    args = ap.parse_args(argv)
    files = build(args)
    if args.list:
        for path in files:
            note = files.notes.get(path)
            print(os.path.relpath(path, ROOT) + ("  " + note if note else ""))
        return 0
    return write_or_check(files, args.check, os.path.relpath(os.path.abspath(script), ROOT))
