#!/usr/bin/env python3
"""Writes the arena scene and the obstacle-course scene with their templates.

    tools/levelgen/arena_scenes.py            # (re)write the files
    tools/levelgen/arena_scenes.py --check    # fail if the files differ from what it would write

Both scenes are one level each, laid out for the portrait screen: the
playfield in the upper three quarters, the stick and the buttons below it.
World x is right, z is up the screen (the cameras look down or forward).
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import write_or_check  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ARENA = "ArenaShooter"
COURSE = "ObstacleCourse"


def obj(name, pos=None, comps=None, children=None, rot=None, tag=None, active=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def shape(kind, size, color):
    return comp("Shape", kind=kind, size=size, color=color)


def box(size, trigger=False, center=None):
    f = {"size": size}
    if trigger:
        f["isTrigger"] = True
    if center:
        f["center"] = center
    return comp("BoxCollider", **f)


def ref(path):
    return {"ref": path}


SOUNDS = {"buttonPress": "button", "gameOverFx": "game_over", "gameWinFx": "game_win", "placePart": "place_part",
          "motorFx": "motor", "signalFx": "signal", "coinFx": "coin", "boxFx": "box", "oilFx": "oil",
          "carbreakFx": "car_break", "truckcrashFX": "truck_crash", "cubefinishFX": "cube_finish",
          "cubecolorFX": "cube_color", "bombacubeFX": "bomb_cube"}


def sound_manager():
    fields = {"fxSource": ref("SoundManager")}
    fields.update({k: {"clip": v} for k, v in SOUNDS.items()})
    return obj("SoundManager", comps=[comp("AudioSource"), comp("SoundManager", **fields)])


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(amin), anchorMax=list(amax), pivot=list(pivot), position=list(pos),
                size=list(size))


def label(text, size, color=(1, 1, 1, 1)):
    return obj("Label", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                               comp("TextLabel", text=text, fontSize=size, color=list(color), align="MiddleCenter")])


def button(name, anchor, pos, size, color, text, on_click, extra=None, font=44):
    comps = [rect(anchor, anchor, pos, size), comp("Image", color=color)] + (extra or [])
    comps.append(comp("Button", onClick=on_click))
    return obj(name, comps=comps, children=[label(text, font)])


def move_button(name, anchor, pos, size, color, text, scene, parent="Canvas", font=44):
    path = parent + "/" + name
    return button(name, anchor, pos, size, color, text,
                  [{"target": ref(path), "component": "MoveMenu", "method": "MenuStart"}],
                  [comp("MoveMenu", nameMenu=scene)], font)


def stick():
    # The stick's round look: a ring and a knob drawn as square images.
    return obj("Joystick", tag="Joystick",
               comps=[rect((0, 0), (0, 0), (270, 270), (420, 420)), comp("Image", color=[1, 1, 1, 0.12]),
                      comp("Joystick", radius=160)],
               children=[obj("Knob", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                                            comp("Image", color=[1, 1, 1, 0.35])])])


def end_panel(title, scene, color):
    p = "Canvas/EndPanel"
    return obj("EndPanel", active=False,
               comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), comp("Image", color=[0.03, 0.04, 0.08, 0.75])],
               children=[obj("Title", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 260), (980, 170)),
                                             comp("TextLabel", text=title, fontSize=96, color=color,
                                                  align="MiddleCenter")]),
                         move_button("PlayAgain", (0.5, 0.5), (0, 40), (560, 150), [0.25, 0.72, 0.45, 1],
                                     "Play again", scene, p, 60),
                         move_button("Hub", (0.5, 0.5), (0, -160), (560, 150), [0.93, 0.36, 0.33, 1],
                                     "Hub", "Hub", p, 60)])


def hint(key, text):
    """The first play's hint: a label (no button), so the first press still reaches the stick under it."""
    return obj("Hint", active=False,
               comps=[rect((0.5, 1), (0.5, 1), (0, -330), (900, 150)), comp("Image", color=[0.04, 0.07, 0.1, 0.78]),
                      comp("TextLabel", text="", fontSize=50, color=[1, 1, 1, 1], align="MiddleCenter")])


def hud(title, scene, extra, hint_key, hint_text):
    hint_comp = comp("FirstPlayHint", storedKey=hint_key, text=hint_text, label=ref("Canvas/Hint"))
    return obj("Canvas", comps=[comp("Canvas", referenceResolution=[1080, 1920], match=0.5), hint_comp],
               children=[move_button("HubButton", (0, 1), (130, -150), (210, 100), [0.93, 0.36, 0.33, 1], "Hub", "Hub"),
                         obj("Title", comps=[rect((0.5, 1), (0.5, 1), (0, -150), (560, 100)),
                                             comp("TextLabel", text=title, fontSize=64, color=[1, 1, 1, 1],
                                                  align="MiddleCenter")]),
                         move_button("RestartButton", (1, 1), (-150, -150), (250, 100), [0.35, 0.45, 0.8, 1],
                                     "Restart", scene),
                         stick(), hint(hint_key, hint_text)] + extra + [end_panel(title + " cleared!", scene, [0.45, 0.95, 0.7, 1])])


def burst_template(color, clip):
    comps = [comp("ParticleEffect", burstMin=24, burstMax=32, lifetime=0.6, color=color, playOnStart=True)]
    if clip:
        comps.append(comp("AudioSource", clip={"clip": clip}, playOnStart=True))
    return {"format": 1, "root": obj("x", comps=comps + [comp("Tovrik.Bullet", destorySec=1.0)])}


def character(name, at, extra, color):
    # A sphere body that stays upright (the kit zeroes its spin each step).
    return obj(name, pos=at, tag="Player",
               comps=[comp("RigidBody", mass=1, angularDrag=5), comp("SphereCollider", radius=0.5),
                      comp("CourseCharacter", speed=5, stick=ref("Canvas/Joystick"))] + extra,
               children=[obj("Body", comps=[shape("capsule", [0.9, 1.0, 0.9], color)]),
                         obj("Nose", pos=[0, 0.15, 0.45], comps=[shape("box", [0.3, 0.2, 0.3], [1, 1, 1, 1])])])


def gem(name, at):
    return obj(name, pos=at, rot=[0, 45, 0],
               comps=[comp("SphereCollider", radius=0.45, isTrigger=True),
                      comp("DownhillGem", effPrefab={"template": "props/gem_fx"}),
                      comp("WNDRotator", rotationSpeed=[0, 3, 0]),
                      shape("box", [0.45, 0.45, 0.45], [0.3, 0.95, 0.9, 1])])


def windmill(name, at):
    return obj(name, pos=at, children=[
        obj("Mast", pos=[0, 1.2, 0], comps=[shape("cylinder", [0.3, 2.4, 0.3], [0.8, 0.75, 0.65, 1])]),
        obj("Sails", pos=[0, 2.5, 0], rot=[90, 0, 0],
            comps=[comp("WNDRotator", rotationSpeed=[0, 0, 4]), shape("box", [2.4, 0.3, 0.1], [0.95, 0.9, 0.8, 1])],
            children=[obj("Cross", rot=[0, 0, 90], comps=[shape("box", [2.4, 0.3, 0.1], [0.95, 0.9, 0.8, 1])])])])


def flag(name, at, color):
    states = [{"name": "Wave", "length": 1.6, "loop": True}, {"name": "Still", "length": 1.0, "loop": True}]
    return obj(name, pos=at, comps=[comp("Animator", states=states), comp("RandomAniStart", clipString="Wave")],
               children=[obj("Pole", pos=[0, 1, 0], comps=[shape("cylinder", [0.12, 2, 0.12], [0.9, 0.9, 0.9, 1])]),
                         obj("Cloth", pos=[0.35, 1.75, 0], comps=[shape("box", [0.7, 0.45, 0.05], color)])])


# ---------------------------------------------------------------- the arena

def portal(name, at, other, color):
    return obj(name, pos=at,
               comps=[box([1.4, 1.2, 1.4], trigger=True), comp("Tovrik.Potal", linkSpot=ref(other),
                                                                 fx=ref(name + "/Burst"))],
               children=[obj("Ring", pos=[0, -0.45, 0], comps=[shape("cylinder", [1.5, 0.1, 1.5], color)]),
                         obj("Core", pos=[0, -0.4, 0], comps=[shape("cylinder", [1.0, 0.12, 1.0], [1, 1, 1, 0.6])]),
                         obj("Burst", comps=[comp("ParticleEffect", burstMin=0, burstMax=0, lifetime=0.8,
                                                  color=color, playOnStart=True)])])


def mob(name, at):
    states = [{"name": "Mob_Idle", "length": 2.0, "loop": True}]
    return obj(name, pos=at, rot=[0, 180, 0],
               comps=[comp("SphereCollider", radius=3.6, isTrigger=True), comp("Animator", states=states),
                      comp("Tovrik.Mob", damping=3, sensor=ref(name + "/Sensor"), detectColor=[1, 0.25, 0.2, 0.8],
                           sensorAlpha=0.7, speed=1.5, boundary=ref(name + "/Boundary"),
                           projectile={"template": "arena/mob_shot"}, bulletSpeed=90)],
               children=[obj("Body", pos=[0, 0.6, 0], comps=[box([1.1, 1.2, 1.1]),
                                                             shape("box", [1.1, 1.2, 1.1], [0.55, 0.3, 0.65, 1])]),
                         obj("Eye", pos=[0, 0.9, 0.55], comps=[shape("box", [0.6, 0.25, 0.1], [1, 0.85, 0.3, 1])]),
                         obj("Sensor", pos=[0, 0.05, 2.0], rot=[90, 0, 0],
                             comps=[comp("Sprite", size=[2.6, 3.0], color=[1, 0.85, 0.3, 0.6])]),
                         obj("Boundary", active=False, pos=[0, 0.03, 0],
                             comps=[comp("ParticleEffect", burstMin=30, burstMax=30, lifetime=1.0,
                                         color=[1, 0.4, 0.3, 1], playOnStart=True),
                                    shape("cylinder", [7.2, 0.02, 7.2], [1, 0.4, 0.3, 0.12])])])


def crate(name, at):
    return obj(name, pos=at, comps=[box([1, 1, 1]), shape("box", [1, 1, 1], [0.72, 0.52, 0.3, 1])],
               children=[obj("Band", comps=[shape("box", [1.04, 0.2, 1.04], [0.5, 0.34, 0.18, 1])])])


def arena_scene():
    floor_color = [0.2, 0.24, 0.3, 1]
    hero_extra = [
        comp("Animator", states=[{"name": "Idle", "length": 1, "loop": True}, {"name": "Run", "length": 0.6, "loop": True},
                                 {"name": "Kick", "length": 0.4}],
             transitions=[{"from": "Idle", "to": "Kick", "trigger": "Kick"}, {"from": "Run", "to": "Kick", "trigger": "Kick"},
                          {"from": "Kick", "to": "Idle"}, {"from": "Idle", "to": "Run", "bool": "Run", "value": True},
                          {"from": "Run", "to": "Idle", "bool": "Run", "value": False}]),
        comp("Tovrik.AnimationController"),
        comp("Tovrik.Shooter", attackType="kick", projectile={"template": "arena/bolt"}, offfset=1.0, power=1,
             mode="VelocityChange"),
    ]
    walls = [obj("WallS", pos=[0, 0.75, -8.3], comps=[box([10.6, 1.5, 0.6]), shape("box", [10.6, 1.5, 0.6], [0.4, 0.45, 0.55, 1])]),
             obj("WallN", pos=[0, 0.75, 7.3], comps=[box([10.6, 1.5, 0.6]), shape("box", [10.6, 1.5, 0.6], [0.4, 0.45, 0.55, 1])]),
             obj("WallW", pos=[-5.3, 0.75, -0.5], comps=[box([0.6, 1.5, 16]), shape("box", [0.6, 1.5, 16], [0.4, 0.45, 0.55, 1])]),
             obj("WallE", pos=[5.3, 0.75, -0.5], comps=[box([0.6, 1.5, 16]), shape("box", [0.6, 1.5, 16], [0.4, 0.45, 0.55, 1])]),
             obj("Divide", pos=[0, 0.75, -1], comps=[box([10, 1.5, 0.6]), shape("box", [10, 1.5, 0.6], [0.55, 0.35, 0.35, 1])])]
    world = [
        obj("Main Camera", tag="MainCamera", pos=[0, 30, -2.9], rot=[90, 0, 0],
            comps=[comp("Camera", orthographic=True, orthographicSize=12.3, background=[0.07, 0.08, 0.12, 1])]),
        sound_manager(),
        obj("Floor", pos=[0, -0.05, -0.5], comps=[box([10, 0.1, 16]), shape("box", [10, 0.1, 16], floor_color),
                                                 comp("CarSurface", surfaceName="ArenaTiles", speedMultiplier=1)]),
        obj("Walls", children=walls),
        portal("PortalA", [-3.4, 0.5, -4.2], "PortalB", [0.35, 0.7, 1, 1]),
        portal("PortalB", [3.4, 0.5, 1.4], "PortalA", [0.35, 0.7, 1, 1]),
        portal("PortalC", [3.4, 0.5, -4.2], "PortalD", [0.95, 0.55, 0.2, 1]),
        portal("PortalD", [-3.4, 0.5, 1.4], "PortalC", [0.95, 0.55, 0.2, 1]),
        mob("Mob1", [-2.9, 0, 5.6]),
        mob("Mob2", [2.9, 0, 5.6]),
        obj("Crates", children=[crate("Crate01", [2.2, 0.5, -6.6]), crate("Crate02", [-4.3, 0.5, -7.3]),
                                crate("Crate03", [-1.0, 0.5, 3.2]), crate("Crate04", [4.4, 0.5, 4.2])]),
        obj("Props", children=[windmill("MillW", [-4.4, 0, -2.4]), windmill("MillE", [4.4, 0, -2.4]),
                               flag("FlagW", [-4.6, 0, 6.4], [0.95, 0.35, 0.3, 1]),
                               flag("FlagE", [4.6, 0, 6.4], [0.3, 0.6, 0.95, 1])]),
        obj("Gems", children=[gem("Gem1", [-1.7, 0.5, -5.4]), gem("Gem2", [1.7, 0.5, -5.4]),
                              gem("Gem3", [1.9, 0.5, 3.2]), gem("Gem4", [-1.9, 0.5, 3.6])]),
        obj("Exit", pos=[0, 0.5, 5.8], comps=[box([1.6, 1.2, 1.2], trigger=True),
                                               comp("CourseFinish", endPanel=ref("Canvas/EndPanel"), panelDelay=0.6)],
            children=[obj("Pad", pos=[0, -0.45, 0], comps=[shape("box", [1.6, 0.1, 1.2], [0.35, 0.95, 0.55, 1])])]),
        character("Man2Hero", [0, 0.5, -6.4], hero_extra, [0.95, 0.8, 0.3, 1]),
    ]
    hero = "Man2Hero"
    fire = button("FireButton", (1, 0), (-200, 250), (300, 300), [0.9, 0.35, 0.3, 0.9], "Fire",
                  [{"target": ref(hero), "component": "Tovrik.Shooter", "method": "ShootBT"}], font=60)
    kick = button("KickButton", (1, 0), (-200, 560), (260, 180), [0.95, 0.7, 0.25, 0.9], "Kick",
                  [{"target": ref(hero), "component": "Tovrik.Shooter", "method": "Kick"}], font=52)
    world.append(hud("Arena", ARENA, [fire, kick], "hintArena", "Walk into a portal, then slip past the sentries to the exit"))
    return {"format": 1, "physics": {"gravity": [0, -9.81, 0], "step": 0.02}, "objects": world}


def arena_templates():
    bolt = obj("bolt", comps=[comp("RigidBody", isKinematic=True, useGravity=False), comp("SphereCollider", radius=0.2),
                              comp("Tovrik.Bullet", privateMove=True, moveSpeed=8, exp={"template": "arena/burst"}),
                              shape("sphere", [0.35, 0.35, 0.35], [1, 0.9, 0.4, 1])])
    shot = obj("mob_shot", comps=[comp("RigidBody", mass=1), comp("SphereCollider", radius=0.25),
                                  comp("Tovrik.Bullet", privateMove=False, destorySec=2.5, exp={"template": "arena/burst"}),
                                  comp("Bounce", force=6, stunTime=0.35),
                                  shape("sphere", [0.5, 0.5, 0.5], [1, 0.35, 0.3, 1])])
    burst = burst_template([1, 0.7, 0.3, 1], "explosion")
    burst["root"]["name"] = "burst"
    return {"arena/bolt": {"format": 1, "root": bolt}, "arena/mob_shot": {"format": 1, "root": shot},
            "arena/burst": burst}


# ---------------------------------------------------------------- the course

def ground(name, z0, z1, color):
    return obj(name, pos=[0, -0.25, (z0 + z1) / 2],
               comps=[box([5, 0.5, z1 - z0]), shape("box", [5, 0.5, z1 - z0], color),
                      comp("CarSurface", surfaceName="CourseTurf", lateralFrictionMultiplier=0.9)])


def checkpoint(name, z):
    return obj(name, pos=[0, 0.5, z], comps=[box([5, 2, 1], trigger=True), comp("CourseCheckpoint")],
               children=[obj("Line", pos=[0, -0.48, 0], comps=[shape("box", [5, 0.02, 0.3], [1, 1, 1, 0.7])])])


def bouncer(name, at):
    return obj(name, pos=at, comps=[comp("CapsuleCollider", radius=0.55, height=2), comp("Bounce", force=9, stunTime=0.5),
                                    comp("Trap"), shape("cylinder", [1.1, 2, 1.1], [0.95, 0.45, 0.7, 1])])


def fall_plat(name, z):
    return obj(name, pos=[0, -0.2, z],
               comps=[box([4.6, 0.4, 1.96]), box([4.6, 0.6, 1.96], trigger=True, center=[0, 0.5, 0]),
                      comp("FallPlat", fallTime=1.2), shape("box", [4.6, 0.4, 1.96], [0.95, 0.75, 0.3, 1])])


def pendulum(name, z, random_start):
    return obj(name, pos=[0, 5.2, z],
               comps=[comp("Pendulum", limit=60, randomStart=random_start)],
               children=[obj("Arm", pos=[0, -2.1, 0], comps=[shape("box", [0.15, 4.2, 0.15], [0.7, 0.7, 0.75, 1])]),
                         obj("Blade", pos=[0, -4.3, 0],
                             comps=[box([1.3, 0.9, 0.6], trigger=True), comp("KillZone"), comp("Trap"),
                                    shape("box", [1.3, 0.9, 0.6], [0.9, 0.25, 0.25, 1])])])


def sweeper(name, at, speed):
    # Pitched a quarter turn so that its own z axis is the world's vertical:
    # the rotator then spins the bar over the ground.
    return obj(name, pos=at, rot=[90, 0, 0],
               comps=[comp("RigidBody", isKinematic=True, useGravity=False), comp("Rotator", speed=speed),
                      comp("Bounce", force=12, stunTime=0.6), comp("Trap"),
                      shape("cylinder", [0.6, 0.6, 1.2], [0.4, 0.4, 0.45, 1])],
               children=[obj("Bar", pos=[2.3, 0, 0], comps=[box([4.6, 0.5, 0.6]), shape("box", [4.6, 0.5, 0.6], [0.95, 0.45, 0.2, 1])])])


def course_scene():
    # The gems stay out of the sweeper's reach (its bar would take them: a
    # gem goes to whatever touches it).
    turf = [0.32, 0.62, 0.38, 1]
    world = [
        obj("Main Camera", tag="MainCamera", pos=[0, 14, -9], rot=[55, 0, 0],
            comps=[comp("Camera", fieldOfView=60, background=[0.55, 0.78, 0.95, 1]),
                   comp("CameraFollow", cameraOffset=[0, 13, -7])]),
        sound_manager(),
        ground("Start", -4, 6, turf),
        obj("Pit1", pos=[0, -4, 10], comps=[box([30, 1, 8], trigger=True), comp("KillZone"), comp("Trap")]),
        obj("FallPlats", children=[fall_plat("Plat%d" % i, 7 + 2 * i) for i in range(4)]),
        ground("Middle", 14, 26, turf),
        ground("Upper", 26, 38, turf),
        obj("Below", pos=[0, -8, 16], comps=[box([60, 1, 80], trigger=True), comp("KillZone"), comp("Trap")]),
        obj("Bouncers", children=[bouncer("BouncerL1", [-2.1, 1, 2]), bouncer("BouncerR1", [2.1, 1, 4]),
                                  bouncer("BouncerR2", [2.1, 1, 33.5])]),
        checkpoint("Checkpoint1", 15.5),
        checkpoint("Checkpoint2", 26.6),
        pendulum("Pendulum1", 18, False),
        pendulum("Pendulum2", 23, True),
        sweeper("Sweeper", [-3, 0.45, 31.5], 0.8),
        obj("Props", children=[windmill("MillW", [-4, 0, 20]), windmill("MillE", [4, 0, 29]),
                               flag("FlagW", [-2.3, 0, -3], [0.95, 0.35, 0.3, 1]),
                               flag("FlagE", [2.3, 0, -3], [0.3, 0.6, 0.95, 1])]),
        obj("Gems", children=[gem("Gem1", [0, 0.5, 1]), gem("Gem2", [0, 0.5, 16.8]), gem("Gem3", [0, 0.5, 27.2]),
                              gem("Gem4", [0, 0.5, 35.8])]),
        obj("Finish", pos=[0, 0.5, 36.5], comps=[box([5, 2, 1], trigger=True),
                                                 comp("CourseFinish", endPanel=ref("Canvas/EndPanel"), panelDelay=0.6)],
            children=[obj("PostL", pos=[-2.3, 1, 0], comps=[shape("cylinder", [0.3, 3, 0.3], [1, 1, 1, 1])]),
                      obj("PostR", pos=[2.3, 1, 0], comps=[shape("cylinder", [0.3, 3, 0.3], [1, 1, 1, 1])]),
                      obj("Banner", pos=[0, 2.3, 0], comps=[shape("box", [4.6, 0.5, 0.1], [0.95, 0.3, 0.35, 1])])]),
        character("Man2Runner", [0, 0.5, -2], [], [0.3, 0.55, 0.95, 1]),
        hud("Course", COURSE, [], "hintCourse", "Steer with the stick; wait for the blades to pass"),
    ]
    return {"format": 1, "physics": {"gravity": [0, -9.81, 0], "step": 0.02}, "objects": world}


def props_templates():
    fx = burst_template([0.3, 0.95, 0.9, 1], "coin")
    fx["root"]["name"] = "gem_fx"
    return {"props/gem_fx": fx}


def dump(doc):
    return json.dumps(doc, indent=1) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="fail if any file differs from what would be written")
    args = ap.parse_args()
    files = {os.path.join(CONTENT, "scenes", ARENA + ".json"): dump(arena_scene()),
             os.path.join(CONTENT, "scenes", COURSE + ".json"): dump(course_scene())}
    for path, doc in list(arena_templates().items()) + list(props_templates().items()):
        files[os.path.join(CONTENT, "templates", path + ".json")] = dump(doc)
    return write_or_check(files, args.check, "tools/levelgen/arena_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
