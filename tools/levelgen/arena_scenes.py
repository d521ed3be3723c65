#!/usr/bin/env python3
"""Writes the arena scene and the obstacle-course scene with their templates.

    tools/levelgen/arena_scenes.py            # (re)write the files
    tools/levelgen/arena_scenes.py --check    # fail if the files differ from what it would write
    tools/levelgen/arena_scenes.py --list     # name the files, write nothing

Both scenes are one level each, laid out for the portrait screen: the
playfield in the upper three quarters, the stick and the buttons below it.
World x is right, z is up the screen (the cameras look down or forward).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (CARD_HUB, CARD_LOSS_INK, CARD_WIN, CENTRE, FILL_CENTRED, PHYSICS, Files, Kit,  # noqa: E402
                       card_button, comp, image, landscape_rect, main, model, rect, ref, scene_doc, template,
                       text_label)

KIT = Kit(floats=False, empty_components=True, fill=FILL_CENTRED)
obj, shape, ui, label, button = KIT.obj, KIT.shape, KIT.ui, KIT.label, KIT.button
ARENA = "ArenaShooter"
COURSE = "ObstacleCourse"


def box(size, trigger=False, center=None):
    f = {"size": size}
    if trigger:
        f["isTrigger"] = True
    if center:
        f["center"] = center
    return comp("BoxCollider", **f)


def move_button(name, anchor, position, size, color, text, scene, parent="Canvas", font=44):
    return button(name, anchor, position, size, color, text, font, parent + "/" + name, "MoveMenu", "MenuStart",
                  [comp("MoveMenu", nameMenu=scene)])


def stick():
    # The stick's round look: a ring and a knob drawn as square images.
    return ui("Joystick", (0, 0), (0, 0), CENTRE, (270, 270), (420, 420),
              [image([1, 1, 1, 0.12]), comp("Joystick", radius=160)],
              [ui("Knob", (0.5, 0.5), (0.5, 0.5), CENTRE, (0, 0), (150, 150), [image([1, 1, 1, 0.35])])],
              tag="Joystick")


def hub_card_button():
    return card_button("Hub", "Hub", "MenuStart", CARD_HUB, "MoveMenu", [comp("MoveMenu", nameMenu="Hub")])


def end_panel(title, scene):
    """The won level's card: play the scene again, or the hub (no level counter here)."""
    return KIT.end_card("EndPanel", None, title,
                        [card_button("PlayAgain", "Play again", "MenuStart", CARD_WIN, "MoveMenu",
                                     [comp("MoveMenu", nameMenu=scene)]),
                         hub_card_button()],
                        confetti=True)


def restart_panel():
    """The lost level's card: why it was lost (CourseLevel writes "Reason"), try again, or the hub."""
    return KIT.end_card("LevelRestart", "RestartLevel", "Try again!",
                        [card_button("TryAgain", "Try again", "RestartLevels"), hub_card_button()],
                        reason=True, title_color=CARD_LOSS_INK)


# Where the first play's hint may sit, off the field it talks about: the arena's fills the
# portrait screen from the counters to the buttons, so its hint takes the top bar between Hub
# and Restart; the course's far end runs up under that bar, so its hint sits beside the stick.
# In landscape both fields are a column in the middle: the hint goes left of it, under the lives.
HINT_IN_TOP_BAR = ((0.5, 1), CENTRE, (-20, -150), (440, 100))
HINT_BESIDE_STICK = ((1, 0), (1, 0), (-30, 210), (440, 260))
HINT_LANDSCAPE = ((0, 1), (0, 1), (25, -330), (660, 250))


def hint(portrait):
    """The first play's hint: a label (no button), so the first press still reaches the stick under it."""
    anchor, pivot, position, size = portrait
    return ui("Hint", anchor, anchor, pivot, position, size,
              [landscape_rect(*HINT_LANDSCAPE), image([0.04, 0.07, 0.1, 0.78]), text_label("", 50)], active=False)


# The counters' row under the top bar: lives at the left, the time at the right, the game's own in between.
COUNTER_Y = -265


def counter(name, x_anchor, x, text):
    return ui(name, (x_anchor, 1), (x_anchor, 1), CENTRE, (x, COUNTER_Y), (300, 80),
              [image([0.04, 0.07, 0.1, 0.55])], [label("Text", text, 46)])


def hud(title, scene, extra, hint_key, hint_text, hint_at):
    # The hint stays, with a hand tapping the stick, until the stick is first touched.
    hint_comp = comp("FirstPlayHint", storedKey=hint_key, text=hint_text, label=ref("Canvas/Hint"),
                     hand=ref("Canvas/Hand"), target=ref("Canvas/Joystick"))
    counters = [counter("Lives", 0, 190, ""), counter("Time", 1, -190, "")]
    return KIT.canvas([move_button("HubButton", (0, 1), (130, -150), (210, 100), [0.93, 0.36, 0.33, 1], "Hub", "Hub"),
                       # Below the field, between the stick and the buttons: at the top a title
                       # would sit over the arena's far wall in landscape and over the course's far end.
                       label("Title", title, 64, anchor=(0.5, 0), position=(0, 150), size=(340, 100)),
                       move_button("RestartButton", (1, 1), (-150, -150), (250, 100), [0.35, 0.45, 0.8, 1],
                                   "Restart", scene),
                       stick(), hint(hint_at), KIT.first_move_hand()] + counters + extra
                      + [end_panel(title + " cleared!", scene), restart_panel()],
                      [hint_comp], match=0.5)


def level_controller(character, time_limit, gems, out_of_lives, out_of_time, stop_at_end):
    """The one-level manager: lives, the clock, the gems, the restart panel, and what stops at the end."""
    fields = dict(character=ref(character), levelRestart=ref("Canvas/LevelRestart"), panelDelay=0.6,
                  timeLimit=time_limit, livesText=ref("Canvas/Lives/Text"), timeText=ref("Canvas/Time/Text"),
                  livesPrefix="Lives ", timePrefix="Time ", outOfLives=out_of_lives, outOfTime=out_of_time,
                  stopAtEnd=stop_at_end)
    if gems:
        fields.update(gemsText=ref("Canvas/Gems/Text"), gemsPrefix="Gems ")
    return obj("LevelController", components=[comp("CourseLevel", **fields)])


# Everything that moves or throws the runner: it all stops once the level is decided.
STOP_AT_END = ["Tovrik.Mob", "Bounce", "Harm", "KillZone", "FallPlat", "Pendulum", "Rotator"]


def burst_template(color, clip):
    comps = [comp("ParticleEffect", burstMin=24, burstMax=32, lifetime=0.6, color=color, playOnStart=True)]
    if clip:
        comps.append(comp("AudioSource", clip={"clip": clip}, playOnStart=True))
    return template(obj("x", components=comps + [comp("Tovrik.Bullet", destorySec=1.0)]))


def character(name, at, extra, look, lives, grace, children=()):
    # A sphere body that stays upright (the kit zeroes its spin each step); `look` names its model.
    return obj(name, at, tag="Player",
               components=[comp("RigidBody", mass=1, angularDrag=5), comp("SphereCollider", radius=0.5),
                           comp("CourseCharacter", speed=5, stick=ref("Canvas/Joystick"), lives=lives,
                                graceTime=grace)] + extra,
               children=[obj("Body", components=[model(look + "#Body")]),
                         obj("Nose", [0, 0.15, 0.45], components=[model(look + "#Nose")])]
               + list(children))


def gem(name, at):
    return obj(name, at, [0, 45, 0],
               components=[comp("SphereCollider", radius=0.45, isTrigger=True),
                           comp("DownhillGem", effPrefab={"template": "props/gem_fx"}),
                           comp("WNDRotator", rotationSpeed=[0, 3, 0]), model("props/gem")])


def windmill(name, at):
    return obj(name, at, children=[
        obj("Mast", [0, 1.2, 0], components=[model("props/windmill#Mast")]),
        obj("Sails", [0, 2.5, 0], [90, 0, 0],
            components=[comp("WNDRotator", rotationSpeed=[0, 0, 4]), model("props/windmill#Sails")],
            children=[obj("Cross", rotation=[0, 0, 90], components=[model("props/windmill#Sails")])])])


def flag(name, at, color):
    states = [{"name": "Wave", "length": 1.6, "loop": True}, {"name": "Still", "length": 1.0, "loop": True}]
    return obj(name, at, components=[comp("Animator", states=states), comp("RandomAniStart", clipString="Wave")],
               children=[obj("Pole", [0, 1, 0], components=[model("props/flag#Pole")]),
                         obj("Cloth", [0.35, 1.75, 0], components=[model("props/flag#Cloth", color)])])


# ---------------------------------------------------------------- the arena

ARENA_LIVES = 3
ARENA_TIME = 90  # seconds

def portal(name, at, other, color):
    return obj(name, at,
               components=[box([1.4, 1.2, 1.4], trigger=True), comp("Tovrik.Potal", linkSpot=ref(other),
                                                                 fx=ref(name + "/Burst"))],
               children=[obj("Ring", [0, -0.45, 0], components=[model("arena/portal#Ring", color)]),
                         obj("Core", [0, -0.4, 0], components=[model("arena/portal#Core", cast_shadows=False)]),
                         obj("Burst", components=[comp("ParticleEffect", burstMin=0, burstMax=0, lifetime=0.8,
                                                       color=color, playOnStart=True)])])


# A sentry's watch: its trigger's radius, the boundary disc's and the sensor's reach. The mobs stand
# so that the disc stays inside the walls.
MOB_REACH = 2.5
# The shot's push: with the shot's mass 1 and a 0.02 s step it leaves at 1.1 x ((target - mob) + up)
# units a second from 2 up, and comes down on a hero 1 to 2.5 away (the hero stands 1 tall).
MOB_BULLET_SPEED = 55


def mob(name, at):
    states = [{"name": "Mob_Idle", "length": 2.0, "loop": True}]
    sensor_length = MOB_REACH - 0.4
    return obj(name, at, [0, 180, 0],
               components=[comp("SphereCollider", radius=MOB_REACH, isTrigger=True), comp("Animator", states=states),
                           comp("Tovrik.Mob", damping=3, sensor=ref(name + "/Sensor"), detectColor=[1, 0.25, 0.2, 0.8],
                                sensorAlpha=0.7, speed=1.5, boundary=ref(name + "/Boundary"),
                                projectile={"template": "arena/mob_shot"}, bulletSpeed=MOB_BULLET_SPEED)],
               children=[obj("Body", [0, 0.6, 0], components=[box([1.1, 1.2, 1.1]), model("arena/sentry#Body")]),
                         obj("Eye", [0, 0.9, 0.55], components=[model("arena/sentry#Eye")]),
                         obj("Sensor", [0, 0.05, 0.4 + sensor_length / 2], [90, 0, 0],
                             components=[comp("Sprite", size=[2.0, sensor_length], color=[1, 0.85, 0.3, 0.6])]),
                         obj("Boundary", active=False, position=[0, 0.03, 0],
                             components=[comp("ParticleEffect", burstMin=30, burstMax=30, lifetime=1.0,
                                              color=[1, 0.4, 0.3, 1], playOnStart=True),
                                         shape("cylinder", [2 * MOB_REACH, 0.02, 2 * MOB_REACH],
                                               [1, 0.4, 0.3, 0.12])])])


def crate(name, at):
    # Loose, so a kick sends it off; heavy and draggy, so walking into one only nudges it.
    return obj(name, at, components=[comp("RigidBody", mass=3, drag=2, angularDrag=2), box([1, 1, 1]),
                                     model("props/crate#Crate")],
               children=[obj("Band", components=[model("props/crate#Band")])])


def arena_scene():
    floor_color = [0.2, 0.24, 0.3, 1]
    hero_extra = [
        comp("Animator", states=[{"name": "Idle", "length": 1, "loop": True}, {"name": "Run", "length": 0.6, "loop": True},
                                 {"name": "Kick", "length": 0.4}],
             transitions=[{"from": "Idle", "to": "Kick", "trigger": "Kick"}, {"from": "Run", "to": "Kick", "trigger": "Kick"},
                          {"from": "Kick", "to": "Idle"}, {"from": "Idle", "to": "Run", "bool": "Run", "value": True},
                          {"from": "Run", "to": "Idle", "bool": "Run", "value": False}]),
        comp("Tovrik.AnimationController"),
        # Its frame step is off: one finger on the screen (the thumb on the stick) would kick in every
        # frame. The Fire and Kick buttons call it.
        dict(comp("Tovrik.Shooter", attackType="kick", projectile={"template": "arena/bolt"}, offfset=1.0, power=1,
                  mode="VelocityChange"), enabled=False),
        comp("AudioSource", clip={"clip": "box"}, volume=0.8),
        comp("Tovrik.KickStrike", foot=ref("Man2Hero/Foot"), sound=ref("Man2Hero"), reach=1.8, knock=8, lift=2,
             swing=0.5),
    ]
    foot = obj("Foot", [0.2, -0.25, 0.4], components=[model("characters/hero#Foot")])
    walls = [obj("WallS", [0, 0.75, -8.3], components=[box([10.6, 1.5, 0.6]), model("arena/wall_x")]),
             obj("WallN", [0, 0.75, 7.3], components=[box([10.6, 1.5, 0.6]), model("arena/wall_x")]),
             obj("WallW", [-5.3, 0.75, -0.5], components=[box([0.6, 1.5, 16]), model("arena/wall_z")]),
             obj("WallE", [5.3, 0.75, -0.5], components=[box([0.6, 1.5, 16]), model("arena/wall_z")]),
             obj("Divide", [0, 0.75, -1], components=[box([10, 1.5, 0.6]), model("arena/divide")])]
    world = [
        # Straight down, framing the arena between the counters' row and the stick.
        obj("Main Camera", tag="MainCamera", position=[0, 30, -1.7], rotation=[90, 0, 0],
            components=[comp("Camera", orthographic=True, orthographicSize=14.0, background=[0.07, 0.08, 0.12, 1])]),
        KIT.sound_manager(),
        obj("Floor", [0, -0.05, -0.5], components=[box([10, 0.1, 16]), shape("box", [10, 0.1, 16], floor_color),
                                                   comp("CarSurface", surfaceName="ArenaTiles", speedMultiplier=1)]),
        obj("Walls", children=walls),
        portal("PortalA", [-3.4, 0.5, -4.2], "PortalB", [0.35, 0.7, 1, 1]),
        portal("PortalB", [3.4, 0.5, 1.4], "PortalA", [0.35, 0.7, 1, 1]),
        portal("PortalC", [3.4, 0.5, -4.2], "PortalD", [0.95, 0.55, 0.2, 1]),
        portal("PortalD", [-3.4, 0.5, 1.4], "PortalC", [0.95, 0.55, 0.2, 1]),
        mob("Mob1", [-2.3, 0, 4.4]),
        mob("Mob2", [2.3, 0, 4.4]),
        obj("Crates", children=[crate("Crate01", [2.2, 0.5, -6.6]), crate("Crate02", [-4.3, 0.5, -7.3]),
                                crate("Crate03", [-1.0, 0.5, 3.2]), crate("Crate04", [4.4, 0.5, 4.2])]),
        obj("Props", children=[windmill("MillW", [-4.4, 0, -2.4]), windmill("MillE", [4.4, 0, -2.4]),
                               flag("FlagW", [-4.6, 0, 6.4], [0.95, 0.35, 0.3, 1]),
                               flag("FlagE", [4.6, 0, 6.4], [0.3, 0.6, 0.95, 1])]),
        obj("Gems", children=[gem("Gem1", [-1.7, 0.5, -5.4]), gem("Gem2", [1.7, 0.5, -5.4]),
                              gem("Gem3", [1.9, 0.5, 3.2]), gem("Gem4", [-3.6, 0.5, 2.6])]),
        obj("Exit", [0, 0.5, 5.8], components=[box([1.6, 1.2, 1.2], trigger=True),
                                               comp("CourseFinish", endPanel=ref("Canvas/EndPanel"), panelDelay=0.6,
                                                    level=ref("LevelController"))],
            children=[obj("Pad", [0, -0.45, 0], components=[model("arena/exit")])]),
        character("Man2Hero", [0, 0.5, -6.4], hero_extra, "characters/hero", ARENA_LIVES, 1.0, [foot]),
        level_controller("Man2Hero", ARENA_TIME, True, "Out of lives: the sentries got you",
                         "Out of time", STOP_AT_END),
    ]
    hero = "Man2Hero"
    fire = button("FireButton", (1, 0), (-200, 250), (300, 300), [0.9, 0.35, 0.3, 0.9], "Fire", 60,
                  hero, "Tovrik.Shooter", "ShootBT")
    kick = button("KickButton", (1, 0), (-200, 560), (260, 180), [0.95, 0.7, 0.25, 0.9], "Kick", 52,
                  hero, "Tovrik.Shooter", "Kick")
    gems = counter("Gems", 0.5, 0, "")
    world.append(hud("Arena", ARENA, [fire, kick, gems], "hintArena",
                     "Take a portal, slip past the sentries to the exit", HINT_IN_TOP_BAR))
    return scene_doc(world, PHYSICS, look={"palette": "arena"})


def arena_templates():
    # Each shot is heard as it leaves and shows a spark where it starts.
    bolt = obj("bolt", components=[
        comp("RigidBody", isKinematic=True, useGravity=False), comp("SphereCollider", radius=0.2),
        comp("Tovrik.Bullet", privateMove=True, moveSpeed=8, exp={"template": "arena/burst"}),
        comp("AudioSource", clip={"clip": "player_shot"}, playOnStart=True),
        comp("ParticleEffect", burstMin=8, burstMax=12, lifetime=0.25, color=[1, 0.95, 0.6, 1], playOnStart=True),
        shape("sphere", [0.35, 0.35, 0.35], [1, 0.9, 0.4, 1])])
    # A hit throws the hero back (Bounce) and costs it a life (Harm).
    shot = obj("mob_shot", components=[
        comp("RigidBody", mass=1), comp("SphereCollider", radius=0.25),
        comp("Tovrik.Bullet", privateMove=False, destorySec=2.5, exp={"template": "arena/burst"}),
        comp("Bounce", force=6, stunTime=0.35), comp("Harm"),
        comp("AudioSource", clip={"clip": "enemy_shot"}, playOnStart=True),
        shape("sphere", [0.5, 0.5, 0.5], [1, 0.35, 0.3, 1])])
    burst = burst_template([1, 0.7, 0.3, 1], "explosion")
    burst["root"]["name"] = "burst"
    return {"arena/bolt": template(bolt), "arena/mob_shot": template(shot), "arena/burst": burst}


# ---------------------------------------------------------------- the course

def ground(name, z0, z1, color):
    return obj(name, [0, -0.25, (z0 + z1) / 2],
               components=[box([5, 0.5, z1 - z0]), shape("box", [5, 0.5, z1 - z0], color),
                           comp("CarSurface", surfaceName="CourseTurf", lateralFrictionMultiplier=0.9)])


def checkpoint(name, z, platforms=()):
    """A checkpoint; the falling platforms ahead of it stand again when the runner comes back to it."""
    fields = {"platform": {"template": "props/fall_plat"}, "platforms": [ref(p) for p in platforms]} if platforms else {}
    return obj(name, [0, 0.5, z], components=[box([5, 2, 1], trigger=True), comp("CourseCheckpoint", **fields)],
               children=[obj("Line", [0, -0.48, 0], components=[shape("box", [5, 0.02, 0.3], [1, 1, 1, 0.7])])])


def fall_plat(name, z=0):
    # Half the lane's five units; the bridge beside them
    # stays, so a walker who dropped the platforms can still cross.
    return obj(name, [-1.25, -0.2, z] if z else None,
               components=[box([2.5, 0.4, 1.96]), box([2.5, 0.6, 1.96], trigger=True, center=[0, 0.5, 0]),
                           comp("FallPlat", fallTime=1.2), model("course/platform")])


def bouncer(name, at):
    return obj(name, at, components=[comp("CapsuleCollider", radius=0.55, height=2),
                                     comp("Bounce", force=9, stunTime=0.5), comp("Trap"),
                                     model("course/bumper")])


def sweeper(name, at, speed, reach):
    # Pitched a quarter turn so that its own z axis is the world's vertical:
    # the rotator then spins the bar over the ground.
    return obj(name, at, [90, 0, 0],
               components=[comp("RigidBody", isKinematic=True, useGravity=False), comp("Rotator", speed=speed),
                           comp("Bounce", force=12, stunTime=0.6), comp("Trap"),
                           model("course/sweeper#Post")],
               children=[obj("Bar", [reach / 2, 0, 0], components=[box([reach, 0.5, 0.6]),
                                                                model("course/sweeper#Bar")])])


def bridge(z0, z1):
    width = 2.5
    assert z1 - z0 == 4, "course/bridge is a 4 long model"
    return obj("Bridge", [2.5 - width / 2, -0.2, (z0 + z1) / 2],
               components=[box([width, 0.4, z1 - z0]), model("course/bridge")])


def pendulum(name, z, random_start):
    return obj(name, [0, 5.2, z],
               components=[comp("Pendulum", limit=60, randomStart=random_start)],
               children=[obj("Arm", [0, -2.1, 0], components=[model("course/pendulum#Arm")]),
                         obj("Blade", [0, -4.3, 0],
                             components=[box([1.3, 0.9, 0.6], trigger=True), comp("KillZone"), comp("Harm"),
                                         comp("Trap"), model("course/pendulum#Blade")])])


def rails(z0, z1):
    # Guard rails on both sides and one behind the start: a stick pushed any
    # way keeps the walker in the lane, sliding along it.
    length = z1 - z0
    assert length == 26, "course/rail_z is a 26 long model"

    def rail(name, at, size, look):
        return obj(name, at, components=[box(size), model(look)])
    return obj("Rails", children=[rail("RailL", [-2.65, 0.5, (z0 + z1) / 2], [0.3, 1, length], "course/rail_z"),
                                  rail("RailR", [2.65, 0.5, (z0 + z1) / 2], [0.3, 1, length], "course/rail_z"),
                                  rail("RailBack", [0, 0.5, z0 - 0.15], [5.6, 1, 0.3], "course/rail_x")])


COURSE_LIVES = 5
COURSE_TIME = 140  # seconds


def course_progress():
    """How far along the course: the shell's distance bar, from the runner to the finish."""
    return ui("Progress", (0.5, 1), (0.5, 1), CENTRE, (0, COUNTER_Y), (340, 40),
              [image([0.9, 0.92, 0.95, 0.8]),
               comp("LevelProgressUI", uiFillImage=ref("Canvas/Progress/Fill"), playerTransform=ref("Man2Runner"),
                    endLineTransform=ref("Finish"))],
              [obj("Fill", components=[rect((0, 0), (1, 1)),
                                       image([0.3, 0.85, 0.45, 1], fillAmount=0, fillDirection="Horizontal")])])


def course_scene():
    turf = [0.32, 0.62, 0.38, 1]
    world = [
        obj("Main Camera", tag="MainCamera", position=[0, 14, -9], rotation=[55, 0, 0],
            components=[comp("Camera", fieldOfView=60, background=[0.55, 0.78, 0.95, 1]),
                        comp("CameraFollow", cameraOffset=[0, 13, -7])]),
        KIT.sound_manager(),
        ground("Start", -4, 6, turf),
        rails(-4, 22),
        obj("Pit1", [0, -4, 8], components=[box([30, 1, 4], trigger=True), comp("KillZone"), comp("Harm"),
                                            comp("Trap")]),
        obj("FallPlats", children=[fall_plat("Plat%d" % i, 7 + 2 * i) for i in range(2)]),
        bridge(6, 10),
        ground("Middle", 10, 22, turf),
        obj("Below", [0, -8, 16], components=[box([60, 1, 80], trigger=True), comp("KillZone"), comp("Harm"),
                                              comp("Trap")]),
        checkpoint("Checkpoint0", 5.5, ["FallPlats/Plat%d" % i for i in range(2)]),
        checkpoint("Checkpoint1", 11.5),
        pendulum("Pendulum1", 14.5, False),
        obj("Bouncers", children=[bouncer("BouncerR1", [2.1, 1, 2.5])]),
        sweeper("Sweeper", [-2.5, 0.45, 17], 0.6, 1.6),
        obj("Props", children=[windmill("MillW", [-4, 0, 16]), windmill("MillE", [4, 0, 19]),
                               flag("FlagW", [-2.3, 0, -3], [0.95, 0.35, 0.3, 1]),
                               flag("FlagE", [2.3, 0, -3], [0.3, 0.6, 0.95, 1])]),
        obj("Gems", children=[gem("Gem1", [0, 0.5, 1]), gem("Gem2", [0, 0.5, 12.8]), gem("Gem3", [0, 0.5, 17.5])]),
        obj("Finish", [0, 0.5, 19.5], components=[box([5, 2, 1], trigger=True),
                                                  comp("CourseFinish", endPanel=ref("Canvas/EndPanel"),
                                                       panelDelay=0.6, level=ref("LevelController"))],
            children=[obj("PostL", [-2.3, 1, 0], components=[model("course/finish#Post")]),
                      obj("PostR", [2.3, 1, 0], components=[model("course/finish#Post")]),
                      obj("Banner", [0, 2.3, 0], components=[model("course/finish#Banner")])]),
        character("Man2Runner", [0, 0.5, -2], [], "characters/runner", COURSE_LIVES, 0),
        level_controller("Man2Runner", COURSE_TIME, False, "Out of lives: too many falls", "Out of time",
                         STOP_AT_END),
        hud("Course", COURSE, [course_progress()], "hintCourse",
            "Steer with the stick; wait out the blade, keep right of the sweeper", HINT_BESIDE_STICK),
    ]
    return scene_doc(world, PHYSICS, look={"palette": "obstacles"})


def props_templates():
    fx = burst_template([0.3, 0.95, 0.9, 1], "coin")
    fx["root"]["name"] = "gem_fx"
    return {"props/gem_fx": fx, "props/fall_plat": template(fall_plat("fall_plat"))}


def build(args):
    files = Files()
    files.scene(ARENA, arena_scene())
    files.scene(COURSE, course_scene())
    for name, doc in list(arena_templates().items()) + list(props_templates().items()):
        files.template(name, doc)
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
