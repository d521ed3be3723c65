#!/usr/bin/env python3
"""Writes the space shooter's scene and its object templates.

    tools/levelgen/shooter_scene.py           write content/scenes/Game2_SpaceShooter.json
                                              and content/templates/shooter/*.json
    tools/levelgen/shooter_scene.py --check   exit 1 if the committed files differ
    tools/levelgen/shooter_scene.py --list    name the files, write nothing

The scene is data like any other; it is generated because its two star
layers are a hundred and more small objects whose pattern must repeat
exactly one tile length apart for the scroll to loop without a seam. The
output is the same on every run (a fixed linear congruential generator,
not Python's random module).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (CARD_RETRY, Files, Kit, button_component, card_button, comp, image, inset, main, model, ref, scene_doc,  # noqa: E402
                       template, text_label)
from scene_kit import landscape_rect  # noqa: E402

KIT = Kit(floats=False)
obj, shape, ui, label, button = KIT.obj, KIT.shape, KIT.ui, KIT.label, KIT.button

# The play field, in world units on the ground plane (y = 0). The camera
# looks straight down; screen up is world +z.
CAMERA_Z = 6.0
FIELD_HALF_X = 3.9          # the ship's reach either side
SHIP_Z = 2.5                # just above the on-screen controls
SPAWN_Z = 18.0              # above the top of the tallest phone's view
SPAWN_HALF_X = 3.6
TILE = 20.0                 # the star layers repeat after this many units
STAR_START_Z = -24.0        # low enough that a whole tile is always below the view

# How each wave after the first is harder than the one before it (WaveHardener;
# docs/shooter.md gives the rule). Wave 1 is the controller's own 8 hazards,
# 0.6 s apart, then 2.5 s of pause; from wave 3 the enemy ships aim, and by
# wave 12 or so a ship held still in the middle meets more, faster hazards
# than its two guns can clear (tests/shooter/wave_hardener_test.cpp).
HARDENING = dict(extraHazards=2, maxHazards=30, spawnWaitFactor=0.9, minSpawnWait=0.2, waveWaitFactor=0.9,
                 minWaveWait=1.0, speedFactor=1.1, maxSpeedFactor=2.4, aimFromWave=3, aimCone=50)

# The ship, the enemies, the rocks and the bolts are models (tools/models/generate.py, "space/").
PALETTE = {
    "space": [0.02, 0.03, 0.08, 1],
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


def tmpl(name):
    return {"template": "shooter/" + name}


def body():
    # Nothing in space slows down: the mover's push and the rotator's spin last.
    return comp("RigidBody", useGravity=False, drag=0, angularDrag=0)


# ---------------------------------------------------------------- templates

def asteroid(name, speed, radius, lumps):
    # Its look is the model of the same name (tools/models/generate.py), made for this radius and these lumps.
    look = "space/" + name
    parts = [obj("Core", components=[model(look + "#Core")])]
    for i, (x, z, s) in enumerate(lumps):
        parts.append(obj("Lump%d" % (i + 1), components=[model(look + "#Lump%d" % (i + 1))], position=[x, 0, z],
                         rotation=[17 * (i + 1), 31 * (i + 1), 11]))
    return obj(name, components=[
        body(),
        comp("SphereCollider", radius=radius, isTrigger=True),
        comp("Done_Mover", speed=speed),
        comp("Done_RandomRotator", tumble=5),
        comp("Done_DestroyByContact", explosion=tmpl("explosion_asteroid"),
             playerExplosion=tmpl("explosion_player"), scoreValue=10),
    ], children=parts, tag="Enemy")


def enemy_ship():
    return obj("enemy_ship", components=[
        body(),
        comp("BoxCollider", size=[1.3, 1, 1.2], isTrigger=True),
        comp("AudioSource", clip={"clip": "enemy_shot"}, volume=0.5),
        comp("Done_Mover", speed=-3),
        comp("Done_EvasiveManeuver", boundary={"xMin": -FIELD_HALF_X, "xMax": FIELD_HALF_X, "zMin": -20, "zMax": 30},
             tilt=8, dodge=4, smoothing=7.5, startWait=[0.5, 1], maneuverTime=[1, 2], maneuverWait=[1, 2]),
        comp("Done_WeaponController", shot=tmpl("bolt_enemy"), shotSpawn=[ref("ShotSpawn")], fireRate=1.6, delay=0.6),
        comp("Done_DestroyByContact", explosion=tmpl("explosion_enemy"),
             playerExplosion=tmpl("explosion_player"), scoreValue=20),
    ], children=[
        obj("Hull", components=[model("space/enemy#Hull")]),
        obj("Wings", components=[model("space/enemy#Wings")], position=[0, 0, 0.2]),
        obj("WingTipL", components=[model("space/enemy#WingTipL")], position=[-0.7, 0, 0.1]),
        obj("WingTipR", components=[model("space/enemy#WingTipR")], position=[0.7, 0, 0.1]),
        obj("Eye", components=[model("space/enemy#Eye")], position=[0, 0.15, -0.35]),
        # Its gun points down the field, towards the player.
        obj("ShotSpawn", position=[0, 0, -0.8], rotation=[0, 180, 0]),
    ], tag="Enemy")


def bolt_player():
    return obj("bolt_player", components=[
        body(),
        comp("CapsuleCollider", radius=0.12, height=0.7, direction=2, isTrigger=True),
        comp("Done_Mover", speed=16),
    ], children=[obj("Glow", components=[model("space/bolt_player", cast_shadows=False)], rotation=[90, 0, 0])])


def bolt_enemy():
    # Tagged like the hazards, so asteroids and enemy ships let it through.
    return obj("bolt_enemy", components=[
        body(),
        comp("SphereCollider", radius=0.2, isTrigger=True),
        comp("Done_Mover", speed=8),
        comp("Done_DestroyByContact", explosion=None, playerExplosion=tmpl("explosion_player"), scoreValue=0),
    ], children=[obj("Glow", components=[model("space/bolt_enemy", cast_shadows=False)])], tag="Enemy")


def explosion(name, clip, color, count, flash):
    return obj(name, components=[
        comp("ParticleEffect", burstMin=count, burstMax=count + 8, lifetime=0.9, color=color, playOnStart=True),
        comp("AudioSource", clip={"clip": clip}, playOnStart=True),
        comp("Done_DestroyByTime", lifetime=1.2),
    ], children=[
        # A flash of a few frames, then only the sparks are left.
        obj("Flash", components=[shape("sphere", [flash] * 3, color[:3] + [0.6]),
                                 comp("Done_DestroyByTime", lifetime=0.15)], position=[0, 1, 0]),
    ])


def templates():
    return {
        "asteroid_01": asteroid("asteroid_01", -4.0, 0.55, [(0.3, 0.2, 0.5), (-0.25, -0.3, 0.45)]),
        "asteroid_02": asteroid("asteroid_02", -5.0, 0.4, [(0.2, -0.15, 0.35)]),
        "asteroid_03": asteroid("asteroid_03", -3.2, 0.75, [(0.45, 0.1, 0.6), (-0.4, 0.35, 0.5), (0.05, -0.5, 0.55)]),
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
            stars.append(obj("Star%03d" % (i + copy * count), components=[shape("sphere", [s, s, s], color)],
                             position=[x, 0, round(z + copy * TILE, 3)]))
    return obj(name, components=[comp("Done_BGScroller", scrollSpeed=speed, tileSizeZ=TILE)], children=stars,
               position=[0, y, STAR_START_Z])


def player():
    return obj("Player", components=[
        body(),
        comp("BoxCollider", size=[1.0, 1, 1.1], isTrigger=True),
        comp("AudioSource", clip={"clip": "player_shot"}, volume=0.45),
        comp("Done_PlayerController", speed=9, tilt=4,
             boundary={"xMin": -FIELD_HALF_X, "xMax": FIELD_HALF_X, "zMin": SHIP_Z, "zMax": SHIP_Z},
             joystickPlayer=ref("Canvas/Joystick"), shot=tmpl("bolt_player"),
             shotSpawn=[ref("Player/ShotSpawnL"), ref("Player/ShotSpawnR")], fireRate=0.25),
    ], children=[
        obj("Hull", components=[model("space/fighter#Hull")]),
        obj("Nose", components=[model("space/fighter#Nose")], position=[0, 0, 0.7]),
        obj("Wings", components=[model("space/fighter#Wings")], position=[0, 0, -0.25]),
        obj("TrimL", components=[model("space/fighter#TrimL")], position=[-0.72, 0, -0.2]),
        obj("TrimR", components=[model("space/fighter#TrimR")], position=[0.72, 0, -0.2]),
        obj("Cockpit", components=[model("space/fighter#Cockpit")], position=[0, 0.22, 0.2]),
        obj("Engine", components=[model("space/fighter#Engine")], position=[0, 0, -0.78]),
        obj("ShotSpawnL", position=[-0.45, 0, 0.6]),
        obj("ShotSpawnR", position=[0.45, 0, 0.6]),
    ], tag="Player", position=[0, 0, SHIP_Z])


# The tap-to-start catcher: the band between the top row (score, Hub) and
# the controls, so it leaves the status bar and every other button alone.
TAP_BOTTOM = 440            # above the stick and FIRE (they reach 410)
TAP_TOP = 280               # below the Hub button (it reaches 255)


def canvas():
    controller = "GameController"
    return KIT.canvas([
        # Its pivot stands after its size: that is how this scene has always written it.
        obj("ScoreText", components=[comp("UiRect", anchorMin=[0, 1], anchorMax=[0, 1], position=[40, -180],
                                          size=[520, 120], pivot=[0, 0.5]),
                                     text_label("Score: 0", 60, align="MiddleLeft")]),
        ui("Joystick", [0, 0], [0, 0], None, [230, 260], [340, 340], [image(PALETTE["stick"]),
                                                                      comp("Joystick", radius=140)],
           [ui("Knob", [0.5, 0.5], [0.5, 0.5], None, [0, 0], [130, 130], [image([1, 1, 1, 0.45])])], tag="Joystick"),
        # "Fire1" is the pointer held (or Ctrl, or Space): pressing here fires
        # without moving the ship; the button only gives the pressed look.
        ui("FireButton", [1, 0], [1, 0], None, [-230, 260], [300, 300],
           [image(PALETTE["fire"]), comp("Button", onClick=[])], [label("Label", "FIRE", 64)]),
        # The dim covers the screen; only its "Tap" band takes the tap.
        ui("TapToStart", [0, 0], [1, 1], None, None, [0, 0], [image([0, 0, 0, 0.35])], [
            # Clear: the dim behind it is the look; a button without an image would draw a face.
            obj("Tap", components=[inset(TAP_BOTTOM, TAP_TOP), image([0, 0, 0, 0]),
                                   button_component(controller, "Done_GameController", "StartGame")]),
            label("Title", "Space Shooter", 104, anchor=[0.5, 0.5], position=[0, 260], size=[1000, 160], pivot=None),
            label("Prompt", "Tap to start", 80, anchor=[0.5, 0.5], position=[0, 60], size=[1000, 130], pivot=None),
        ]),
        button("Back", [1, 1], [-160, -180], [240, 150], [0.25, 0.3, 0.45, 0.9], "Hub", 48, "Canvas/Back", "MoveMenu",
               "MenuStart", [comp("MoveMenu", nameMenu="Hub")], pivot=None),
        # The first run's hint, where the prompt's help line would be (FirstPlayHint on GameController).
        # In landscape the layout shrinks but the text does not: a line as wide as the text needs.
        ui("Hint", [0.5, 0.5], [0.5, 0.5], None, [0, -110], [1000, 110],
           [landscape_rect([0.5, 0.5], None, [0, -110], [2000, 110]), image([0.1, 0.12, 0.2, 0.8]),
            text_label("", 46)], active=False),
        # With it, a hand on the stick until the stick is first touched (past the tap to start).
        KIT.first_move_hand(),
        # The run's end card: why it ended and the best score so far (the controller writes both).
        KIT.end_card("LevelRestart", "RestartGame2SpaceShooter", "Game Over",
                     [card_button("Restart", "Restart", "RestartLevels", CARD_RETRY)],
                     lines=[("ScoreText", ""), ("HighScoreText", "")], reason=True),
    ])


def scene():
    return scene_doc([
        obj("Main Camera", components=[comp("Camera", orthographic=True, orthographicSize=8, minWidth=9.6,
                                            background=PALETTE["space"], far=100)],
            tag="MainCamera", position=[0, 20, CAMERA_Z], rotation=[90, 0, 0]),
        KIT.sound_manager(),
        obj("GameController", components=[comp("Done_GameController",
                                               hazards=[tmpl("asteroid_01"), tmpl("asteroid_02"), tmpl("asteroid_03"),
                                                        tmpl("enemy_ship")],
                                               spawnValues=[SPAWN_HALF_X, 0, SPAWN_Z], hazardCount=8, spawnWait=0.6,
                                               startWait=1.0, waveWait=2.5,
                                               scoreText=ref("Canvas/ScoreText"),
                                               highScoreText=ref("Canvas/LevelRestart/HighScoreText"),
                                               runScoreText=ref("Canvas/LevelRestart/ScoreText"),
                                               _tapToStart=ref("Canvas/TapToStart"), _levelComplete=None,
                                               _levelRestart=ref("Canvas/LevelRestart"),
                                               destroyedReason="Your ship was destroyed"),
                                comp("WaveHardener", **HARDENING),
                                comp("FirstPlayHint", storedKey="hintShooter",
                                     text="Steer with the stick, hold FIRE to shoot", label=ref("Canvas/Hint"),
                                     hand=ref("Canvas/Hand"), target=ref("Canvas/Joystick"))],
            tag="GameController"),
        # Whatever leaves this box (a hazard that flew past, a bolt that missed) is removed.
        obj("Boundary", components=[comp("BoxCollider", center=[0, 0, 7], size=[14, 6, 27], isTrigger=True),
                                    comp("Done_DestroyByBoundary")], tag="Boundary"),
        star_layer("StarsFar", 7, 40, -1.0, -6, 0.07, [0.55, 0.6, 0.8, 1]),
        star_layer("StarsNear", 11, 22, -2.6, -4, 0.13, [0.95, 0.95, 1.0, 1]),
        player(),
        canvas(),
    ], {"gravity": [0, 0, 0]}, look={"palette": "space shooter"})


def build(args):
    files = Files()
    files.scene("Game2_SpaceShooter", scene())
    for name, root in templates().items():
        files.template("shooter/" + name, template(root))
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
