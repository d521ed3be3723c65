#!/usr/bin/env python3
"""Writes the space shooter's scene and its object templates.

    tools/levelgen/shooter_scene.py           write content/scenes/Game2_SpaceShooter.json
                                              and content/templates/shooter/*.json
    tools/levelgen/shooter_scene.py --check   exit 1 if the committed files differ

The scene is data like any other; it is generated because its two star
layers are a hundred and more small objects whose pattern must repeat
exactly one tile length apart for the scroll to loop without a seam. The
output is the same on every run (a fixed linear congruential generator,
not Python's random module).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import write_or_check  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# The play field, in world units on the ground plane (y = 0). The camera
# looks straight down; screen up is world +z.
CAMERA_Z = 6.0
FIELD_HALF_X = 3.9          # the ship's reach either side
SHIP_Z = 2.5                # just above the on-screen controls
SPAWN_Z = 18.0              # above the top of the tallest phone's view
SPAWN_HALF_X = 3.6
TILE = 20.0                 # the star layers repeat after this many units
STAR_START_Z = -24.0        # low enough that a whole tile is always below the view

PALETTE = {
    "space": [0.02, 0.03, 0.08, 1],
    "ship": [0.86, 0.9, 0.96, 1],
    "shipTrim": [0.2, 0.62, 0.98, 1],
    "cockpit": [0.35, 0.95, 1.0, 1],
    "engine": [1.0, 0.55, 0.15, 1],
    "boltPlayer": [0.45, 1.0, 0.95, 1],
    "boltEnemy": [1.0, 0.3, 0.35, 1],
    "enemy": [0.78, 0.2, 0.3, 1],
    "enemyTrim": [1.0, 0.78, 0.25, 1],
    "rockA": [0.55, 0.47, 0.4, 1],
    "rockB": [0.42, 0.4, 0.45, 1],
    "rockC": [0.62, 0.52, 0.36, 1],
    "text": [1, 1, 1, 1],
    "fire": [0.95, 0.3, 0.3, 0.75],
    "stick": [1, 1, 1, 0.22],
}


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return self.state / float(1 << 31)

    def range(self, lo, hi):
        return round(lo + (hi - lo) * self.next(), 3)


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def shape(kind, size, color):
    return comp("Shape", kind=kind, size=size, color=color)


def tmpl(name):
    return {"template": "shooter/" + name}


def ref(path):
    return {"ref": path}


def body():
    # Nothing in space slows down: the mover's push and the rotator's spin last.
    return comp("RigidBody", useGravity=False, drag=0, angularDrag=0)


# ---------------------------------------------------------------- templates

def asteroid(name, speed, radius, color, lumps):
    parts = [obj("Core", [shape("sphere", [radius * 2] * 3, color)])]
    for i, (x, z, s) in enumerate(lumps):
        parts.append(obj("Lump%d" % (i + 1), [shape("box", [s, s, s], color)], position=[x, 0, z],
                         rotation=[17 * (i + 1), 31 * (i + 1), 11]))
    return obj(name, [
        body(),
        comp("SphereCollider", radius=radius, isTrigger=True),
        comp("Done_Mover", speed=speed),
        comp("Done_RandomRotator", tumble=5),
        comp("Done_DestroyByContact", explosion=tmpl("explosion_asteroid"),
             playerExplosion=tmpl("explosion_player"), scoreValue=10),
    ], parts, tag="Enemy")


def enemy_ship():
    return obj("enemy_ship", [
        body(),
        comp("BoxCollider", size=[1.3, 1, 1.2], isTrigger=True),
        comp("AudioSource", clip={"clip": "enemy_shot"}, volume=0.5),
        comp("Done_Mover", speed=-3),
        comp("Done_EvasiveManeuver", boundary={"xMin": -FIELD_HALF_X, "xMax": FIELD_HALF_X, "zMin": -20, "zMax": 30},
             tilt=8, dodge=4, smoothing=7.5, startWait=[0.5, 1], maneuverTime=[1, 2], maneuverWait=[1, 2]),
        comp("Done_WeaponController", shot=tmpl("bolt_enemy"), shotSpawn=[ref("ShotSpawn")], fireRate=1.6, delay=0.6),
        comp("Done_DestroyByContact", explosion=tmpl("explosion_enemy"),
             playerExplosion=tmpl("explosion_player"), scoreValue=20),
    ], [
        obj("Hull", [shape("box", [0.5, 0.4, 1.3], PALETTE["enemy"])]),
        obj("Wings", [shape("box", [1.4, 0.15, 0.5], PALETTE["enemy"])], position=[0, 0, 0.2]),
        obj("WingTipL", [shape("box", [0.16, 0.3, 0.7], PALETTE["enemyTrim"])], position=[-0.7, 0, 0.1]),
        obj("WingTipR", [shape("box", [0.16, 0.3, 0.7], PALETTE["enemyTrim"])], position=[0.7, 0, 0.1]),
        obj("Eye", [shape("sphere", [0.32, 0.32, 0.32], PALETTE["enemyTrim"])], position=[0, 0.15, -0.35]),
        # Its gun points down the field, towards the player.
        obj("ShotSpawn", position=[0, 0, -0.8], rotation=[0, 180, 0]),
    ], tag="Enemy")


def bolt_player():
    return obj("bolt_player", [
        body(),
        comp("CapsuleCollider", radius=0.12, height=0.7, direction=2, isTrigger=True),
        comp("Done_Mover", speed=16),
    ], [obj("Glow", [shape("capsule", [0.16, 0.35, 0.16], PALETTE["boltPlayer"])], rotation=[90, 0, 0])])


def bolt_enemy():
    # Tagged like the hazards, so asteroids and enemy ships let it through.
    return obj("bolt_enemy", [
        body(),
        comp("SphereCollider", radius=0.2, isTrigger=True),
        comp("Done_Mover", speed=8),
        comp("Done_DestroyByContact", explosion=None, playerExplosion=tmpl("explosion_player"), scoreValue=0),
    ], [obj("Glow", [shape("sphere", [0.32, 0.32, 0.32], PALETTE["boltEnemy"])])], tag="Enemy")


def explosion(name, clip, color, count, flash):
    return obj(name, [
        comp("ParticleEffect", burstMin=count, burstMax=count + 8, lifetime=0.9, color=color, playOnStart=True),
        comp("AudioSource", clip={"clip": clip}, playOnStart=True),
        comp("Done_DestroyByTime", lifetime=1.2),
    ], [
        # A flash of a few frames, then only the sparks are left.
        obj("Flash", [shape("sphere", [flash] * 3, color[:3] + [0.6]), comp("Done_DestroyByTime", lifetime=0.15)],
            position=[0, 1, 0]),
    ])


def templates():
    return {
        "asteroid_01": asteroid("asteroid_01", -4.0, 0.55, PALETTE["rockA"],
                                [(0.3, 0.2, 0.5), (-0.25, -0.3, 0.45)]),
        "asteroid_02": asteroid("asteroid_02", -5.0, 0.4, PALETTE["rockB"], [(0.2, -0.15, 0.35)]),
        "asteroid_03": asteroid("asteroid_03", -3.2, 0.75, PALETTE["rockC"],
                                [(0.45, 0.1, 0.6), (-0.4, 0.35, 0.5), (0.05, -0.5, 0.55)]),
        "enemy_ship": enemy_ship(),
        "bolt_player": bolt_player(),
        "bolt_enemy": bolt_enemy(),
        "explosion_asteroid": explosion("explosion_asteroid", "explosion", [1.0, 0.7, 0.3, 1], 14, 1.4),
        "explosion_enemy": explosion("explosion_enemy", "explosion", [1.0, 0.4, 0.35, 1], 18, 1.6),
        "explosion_player": explosion("explosion_player", "explosion_player", [0.5, 0.9, 1.0, 1], 28, 2.2),
    }


# ---------------------------------------------------------------- scene

def star_layer(name, seed, count, speed, y, size, color):
    rng = Lcg(seed)
    stars = []
    for i in range(count):
        x, z = rng.range(-15, 15), rng.range(0, TILE)
        s = round(size * rng.range(0.6, 1.2), 3)
        # The same star one tile further on: the jump back by a tile lands on the same picture.
        for copy in range(2):
            stars.append(obj("Star%03d" % (i + copy * count), [shape("sphere", [s, s, s], color)],
                             position=[x, 0, round(z + copy * TILE, 3)]))
    return obj(name, [comp("Done_BGScroller", scrollSpeed=speed, tileSizeZ=TILE)], stars,
               position=[0, y, STAR_START_Z])


def player():
    return obj("Player", [
        body(),
        comp("BoxCollider", size=[1.0, 1, 1.1], isTrigger=True),
        comp("AudioSource", clip={"clip": "player_shot"}, volume=0.45),
        comp("Done_PlayerController", speed=9, tilt=4,
             boundary={"xMin": -FIELD_HALF_X, "xMax": FIELD_HALF_X, "zMin": SHIP_Z, "zMax": SHIP_Z},
             joystickPlayer=ref("Canvas/Joystick"), shot=tmpl("bolt_player"),
             shotSpawn=[ref("Player/ShotSpawnL"), ref("Player/ShotSpawnR")], fireRate=0.25),
    ], [
        obj("Hull", [shape("box", [0.42, 0.35, 1.4], PALETTE["ship"])]),
        obj("Nose", [shape("sphere", [0.42, 0.35, 0.5], PALETTE["ship"])], position=[0, 0, 0.7]),
        obj("Wings", [shape("box", [1.5, 0.12, 0.55], PALETTE["ship"])], position=[0, 0, -0.25]),
        obj("TrimL", [shape("box", [0.14, 0.22, 0.7], PALETTE["shipTrim"])], position=[-0.72, 0, -0.2]),
        obj("TrimR", [shape("box", [0.14, 0.22, 0.7], PALETTE["shipTrim"])], position=[0.72, 0, -0.2]),
        obj("Cockpit", [shape("sphere", [0.26, 0.2, 0.42], PALETTE["cockpit"])], position=[0, 0.22, 0.2]),
        obj("Engine", [shape("sphere", [0.3, 0.2, 0.3], PALETTE["engine"])], position=[0, 0, -0.78]),
        obj("ShotSpawnL", position=[-0.45, 0, 0.6]),
        obj("ShotSpawnR", position=[0.45, 0, 0.6]),
    ], tag="Player", position=[0, 0, SHIP_Z])


def rect(anchor, position, size, pivot=None):
    f = {"anchorMin": anchor, "anchorMax": anchor, "position": position, "size": size}
    if pivot:
        f["pivot"] = pivot
    return comp("UiRect", **f)


def fill():
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0])


def label(text, size, align="MiddleCenter", color=None):
    return comp("TextLabel", text=text, fontSize=size, color=color or PALETTE["text"], align=align)


def button_label(text, size):
    return obj("Label", [fill(), label(text, size)])


def inset(bottom, top):
    """The whole width, between `bottom` and `top` canvas units off the screen's edges."""
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], position=[0, (bottom - top) / 2],
                size=[0, -(bottom + top)])


# The tap-to-start catcher: the band between the top row (score, Hub) and
# the controls, so it leaves the status bar and every other button alone.
TAP_BOTTOM = 440            # above the stick and FIRE (they reach 410)
TAP_TOP = 280               # below the Hub button (it reaches 255)


def canvas():
    controller = "GameController"
    return obj("Canvas", [comp("Canvas", referenceResolution=[1080, 1920], screenMatchMode="Expand")], [
        obj("ScoreText", [rect([0, 1], [40, -180], [520, 120], pivot=[0, 0.5]), label("Score: 0", 60, "MiddleLeft")]),
        obj("Joystick", [rect([0, 0], [230, 260], [340, 340]), comp("Image", color=PALETTE["stick"]),
                         comp("Joystick", radius=140)],
            [obj("Knob", [rect([0.5, 0.5], [0, 0], [130, 130]), comp("Image", color=[1, 1, 1, 0.45])])],
            tag="Joystick"),
        # "Fire1" is the pointer held (or Ctrl, or Space): pressing here fires
        # without moving the ship; the button only gives the pressed look.
        obj("FireButton", [rect([1, 0], [-230, 260], [300, 300]), comp("Image", color=PALETTE["fire"]),
                           comp("Button", onClick=[])], [button_label("FIRE", 64)]),
        # The dim covers the screen; only its "Tap" band takes the tap.
        obj("TapToStart", [fill(), comp("Image", color=[0, 0, 0, 0.35])], [
            # Clear: the dim behind it is the look; a button without an image would draw a face.
            obj("Tap", [inset(TAP_BOTTOM, TAP_TOP), comp("Image", color=[0, 0, 0, 0]),
                        comp("Button", onClick=[{"target": ref(controller), "component": "Done_GameController",
                                                 "method": "StartGame"}])]),
            obj("Title", [rect([0.5, 0.5], [0, 260], [1000, 160]), label("Space Shooter", 104)]),
            obj("Prompt", [rect([0.5, 0.5], [0, 60], [1000, 130]), label("Tap to start", 80)]),
        ]),
        obj("Back", [rect([1, 1], [-160, -180], [240, 150]), comp("Image", color=[0.25, 0.3, 0.45, 0.9]),
                     comp("MoveMenu", nameMenu="Hub"),
                     comp("Button", onClick=[{"target": ref("Canvas/Back"), "component": "MoveMenu",
                                              "method": "MenuStart"}])], [button_label("Hub", 48)]),
        # The first run's hint, where the prompt's help line would be (FirstPlayHint on GameController).
        obj("Hint", [rect([0.5, 0.5], [0, -110], [1000, 110]), comp("Image", color=[0.1, 0.12, 0.2, 0.8]),
                     label("", 46)], active=False),
        obj("LevelRestart", [fill(), comp("Image", color=[0.02, 0.03, 0.1, 0.75]),
                             comp("RestartGame2SpaceShooter")], [
            obj("Title", [rect([0.5, 0.5], [0, 240], [1000, 150]), label("Game Over", 110)]),
            obj("HighScoreText", [rect([0.5, 0.5], [0, 90], [1000, 110]), label("", 64)]),
            obj("Restart", [rect([0.5, 0.5], [0, -90], [420, 150]), comp("Image", color=[0.93, 0.36, 0.33, 1]),
                            comp("Button", onClick=[{"target": ref("Canvas/LevelRestart"),
                                                     "component": "RestartGame2SpaceShooter",
                                                     "method": "RestartLevels"}])],
                [button_label("Restart", 60)]),
        ], active=False),
    ])


def sound_manager():
    clips = ["buttonPress:button", "gameOverFx:game_over", "gameWinFx:game_win", "placePart:place_part",
             "motorFx:motor", "signalFx:signal", "coinFx:coin", "boxFx:box", "oilFx:oil",
             "carbreakFx:car_break", "truckcrashFX:truck_crash", "cubefinishFX:cube_finish",
             "cubecolorFX:cube_color", "bombacubeFX:bomb_cube"]
    fields = {"fxSource": ref("SoundManager")}
    for pair in clips:
        field, clip = pair.split(":")
        fields[field] = {"clip": clip}
    return obj("SoundManager", [comp("AudioSource"), comp("SoundManager", **fields)])


def scene():
    return {"format": 1, "physics": {"gravity": [0, 0, 0]}, "objects": [
        obj("Main Camera", [comp("Camera", orthographic=True, orthographicSize=8, minWidth=9.6,
                                 background=PALETTE["space"], far=100)],
            tag="MainCamera", position=[0, 20, CAMERA_Z], rotation=[90, 0, 0]),
        sound_manager(),
        obj("GameController", [comp("Done_GameController",
                                    hazards=[tmpl("asteroid_01"), tmpl("asteroid_02"), tmpl("asteroid_03"),
                                             tmpl("enemy_ship")],
                                    spawnValues=[SPAWN_HALF_X, 0, SPAWN_Z], hazardCount=8, spawnWait=0.6,
                                    startWait=1.0, waveWait=2.5,
                                    scoreText=ref("Canvas/ScoreText"),
                                    highScoreText=ref("Canvas/LevelRestart/HighScoreText"),
                                    _tapToStart=ref("Canvas/TapToStart"), _levelComplete=None,
                                    _levelRestart=ref("Canvas/LevelRestart")),
                                comp("FirstPlayHint", storedKey="hintShooter",
                                     text="Steer with the stick, hold FIRE to shoot", label=ref("Canvas/Hint"))],
            tag="GameController"),
        # Whatever leaves this box (a hazard that flew past, a bolt that missed) is removed.
        obj("Boundary", [comp("BoxCollider", center=[0, 0, 7], size=[14, 6, 27], isTrigger=True),
                         comp("Done_DestroyByBoundary")], tag="Boundary"),
        star_layer("StarsFar", 7, 40, -1.0, -6, 0.07, [0.55, 0.6, 0.8, 1]),
        star_layer("StarsNear", 11, 22, -2.6, -4, 0.13, [0.95, 0.95, 1.0, 1]),
        player(),
        canvas(),
    ]}


def render(doc):
    return json.dumps(doc, indent=1) + "\n"


def outputs():
    files = {os.path.join(CONTENT, "scenes", "Game2_SpaceShooter.json"): render(scene())}
    for name, root in templates().items():
        files[os.path.join(CONTENT, "templates", "shooter", name + ".json")] = render({"format": 1, "root": root})
    return files


def main(argv):
    return write_or_check(outputs(), "--check" in argv[1:], "tools/levelgen/shooter_scene.py")

if __name__ == "__main__":
    sys.exit(main(sys.argv))
