"""Templates of what the levels are made of (assets/prefabs/world/): the two
kinds of enemy, the coin, the health pack, the key, the map, the prisoner and
its cage, traffic, barriers and crates, the police zone. Written by
tools/make_scenes.py."""

import math
from functools import partial

from . import common, vehicles

GOLD = [1.0, 0.78, 0.15, 1]
RIM_GOLD = [0.78, 0.5, 0.08, 1]
BEVEL_GOLD = [0.9, 0.64, 0.12, 1]
# The Black Gear gang's colours.
GANG_MAIN, GANG_DARK = [0.27, 0.28, 0.32, 1], [0.08, 0.08, 0.1, 1]
MAGENTA = [0.88, 0.14, 0.66, 1]
GANG_EYE = [1, 0.2, 0.85, 1]


# The world's mesh and group builders; props default to a little more shine.
mesh = partial(common.mesh, shine=0.3)
joint = common.group


def swing(part, amp, length, flip=False):
    s = -1 if flip else 1
    return {"part": part, "keys": [{"t": 0, "rot": [s * amp, 0, 0]}, {"t": length / 2, "rot": [-s * amp, 0, 0]},
                                   {"t": length, "rot": [s * amp, 0, 0]}]}


def enemy_animator():
    B, AL, AR, LL, LR = "Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    return {"type": "Animator", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 2, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, 1, 0]}, {"t": 1, "pos": [0, 0.97, 0]}, {"t": 2, "pos": [0, 1, 0]}]}],
         "transitions": [{"to": "Walk", "when": "Moving", "is": True, "fade": 0.15}]},
        {"name": "Walk", "length": 0.7, "tracks": [swing(LL, 30, 0.7), swing(LR, 30, 0.7, True), swing(AL, 22, 0.7, True),
                                                   swing(AR, 22, 0.7)],
         "transitions": [{"to": "Idle", "when": "Moving", "is": False, "fade": 0.15}]},
        {"name": "Attack", "length": 0.6, "loop": False, "next": "Idle", "fade": 0.1, "tracks": [
            {"part": AR, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 0.2, "rot": [-140, 0, 0]}, {"t": 0.35, "rot": [-40, 0, 0]},
                                  {"t": 0.6, "rot": [0, 0, 0]}]},
            {"part": AL, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 0.25, "rot": [-90, 0, 0]}, {"t": 0.6, "rot": [0, 0, 0]}]}]},
        {"name": "Die", "length": 1, "loop": False, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, 1, 0], "rot": [0, 0, 0]}, {"t": 1, "pos": [0, 0.3, 0], "rot": [90, 0, 0]}]}]},
        {"name": "Cheer", "length": 0.6, "tracks": [
            {"part": AL, "keys": [{"t": 0, "rot": [0, 0, -160]}, {"t": 0.3, "rot": [0, 0, -120]}, {"t": 0.6, "rot": [0, 0, -160]}]},
            {"part": AR, "keys": [{"t": 0, "rot": [0, 0, 160]}, {"t": 0.3, "rot": [0, 0, 120]}, {"t": 0.6, "rot": [0, 0, 160]}]}]},
    ]}


def enemy_body(main, trim, dark, hat):
    head = [mesh("Helmet", "box", [0, 0.16, 0], [0.42, 0.36, 0.42], main, pattern="panels"),
            mesh("Eye", "box", [0, 0.18, 0.21], [0.3, 0.07, 0.03], GANG_EYE, emission=1.0, shadows=False)]
    if hat == "police":
        head += [mesh("Cap", "cylinder", [0, 0.4, 0], [0.5, 0.08, 0.5], dark),
                 mesh("Badge", "box", [0, 0.42, 0.24], [0.12, 0.1, 0.03], GOLD, emission=0.4),
                 mesh("Siren", "sphere", [0, 0.5, 0], [0.14, 0.1, 0.14], [0.2, 0.5, 1, 1], emission=1.0, shadows=False)]
    else:
        head += [mesh("Horn", "cone", [0, 0.42, 0], [0.12, 0.14, 0.12], trim)]
    arm = lambda s, x: joint(f"Arm{s}", [x * 0.58, 0.62, 0], [
        mesh("Shoulder", "sphere", [x * 0.05, 0.02, 0], [0.32, 0.3, 0.32], trim),
        mesh("Limb", "box", [0, -0.35, 0], [0.22, 0.6, 0.24], dark),
        mesh("Fist", "box", [0, -0.72, 0.03], [0.24, 0.2, 0.24], main)])
    leg = lambda s, x: joint(f"Leg{s}", [x * 0.24, -0.1, 0], [
        mesh("Limb", "box", [0, -0.4, 0], [0.26, 0.72, 0.28], dark),
        mesh("Boot", "box", [0, -0.82, 0.06], [0.3, 0.16, 0.42], main)])
    return joint("Body", [0, 1, 0], [
        mesh("Hips", "box", [0, 0, 0], [0.6, 0.24, 0.36], dark),
        mesh("Torso", "box", [0, 0.38, 0], [0.84, 0.62, 0.48], main, pattern="panels"),
        mesh("Chest", "box", [0, 0.42, 0.25], [0.4, 0.24, 0.04], trim, emission=0.3),
        joint("Head", [0, 0.72, 0], head),
        arm("L", -1), arm("R", 1), leg("L", -1), leg("R", 1)])


# Metres within which an enemy sees the hero; levels keep their start points farther.
SIGHT_RANGE = 16
# A crowd takes turns: this many strike the hero at once (levels may allow more),
# the rest wait a few steps off; the first blow of each comes a moment after it
# closes in, so a newcomer sees it coming.
ENGAGE_LIMIT = 1
HOLD_RANGE = 3.5
FIRST_STRIKE_DELAY = 0.6


def enemy(name, main, trim, dark, hat, health, damage, speed):
    return {"name": name, "tag": "Enemy", "components": [
        {"type": "NavMeshAgent", "speed": 2, "radius": 0.5, "height": 2},
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 2, "center": [0, 1, 0]},
        enemy_animator(),
        # The kill tally counts it; destroy_enemy removes the body 5 s after its death.
        {"type": "EnemyCharacter", "maxHealth": health, "health": health, "attackDamage": damage, "chaseSpeed": speed,
         "sightRange": SIGHT_RANGE, "corpseTime": 0, "engageLimit": ENGAGE_LIMIT, "holdRange": HOLD_RANGE,
         "firstStrikeDelay": FIRST_STRIKE_DELAY},
        {"type": "destroy_enemy"},
        {"type": "Enemy_bonus", "bonus_thing": "world/CoinDrop"}],
        "children": [
            enemy_body(main, trim, dark, hat),
            # The hit box that power effects (tag "E_Plane") strike.
            {"name": "HitBox", "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.1, 2.0, 1.1],
                                                "center": [0, 1, 0]}, {"type": "dec_health"}]},
        ]}


def coin():
    return {"name": "Coin", "tag": "Bonus", "components": [
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.7, "center": [0, 0.9, 0]}],
        "children": [{"name": "Spin", "position": [0, 0.9, 0], "components": [{"type": "Spinner", "axis": [0, 1, 0],
                                                                                 "degreesPerSecond": 140}],
                      # A flat coin with a bevelled edge: a thin darker rim, a step between
                      # it and the face, and a mark standing out of the face on both sides,
                      # so it reads as a coin, not a drum, when it turns its edge to the camera.
                      "children": [mesh("Rim", "cylinder", [0, 0, 0], [0.72, 0.07, 0.72], RIM_GOLD, rot=[90, 0, 0], shine=0.7,
                                        emission=0.15),
                                   mesh("Bevel", "cylinder", [0, 0, 0], [0.66, 0.095, 0.66], BEVEL_GOLD, rot=[90, 0, 0],
                                        shine=0.8, emission=0.3),
                                   mesh("Face", "cylinder", [0, 0, 0], [0.56, 0.12, 0.56], GOLD, rot=[90, 0, 0], shine=0.9,
                                        emission=0.5),
                                   mesh("Mark", "box", [0, 0, 0], [0.12, 0.28, 0.28], [1, 0.92, 0.5, 1], emission=0.5,
                                        shadows=False)]}]}


def coin_drop():
    """The coin a kill leaves: the coin, popping out of the body with a hop."""
    c = coin()
    c["name"] = "CoinDrop"
    # The pop has a sound of its own, not the pickup's chime.
    c["children"][0]["components"].append({"type": "PopIn", "duration": 0.4, "hop": 0.8, "overshoot": 1.3,
                                            "sound": "coin_pop", "volume": 0.8})
    return c


def health_pack():
    red, white = [0.9, 0.12, 0.12, 1], [0.96, 0.96, 0.96, 1]
    return {"name": "HealthPack", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.4, 1.2], "center": [0, 0.7, 0]},
        {"type": "Increase_Health"}],
        "children": [{"name": "Spin", "position": [0, 0.75, 0], "components": [{"type": "Spinner", "axis": [0, 1, 0],
                                                                                  "degreesPerSecond": 90}],
                      "children": [mesh("Box", "box", [0, 0, 0], [0.8, 0.6, 0.8], white, shine=0.6),
                                   mesh("CrossA", "box", [0, 0, 0.41], [0.5, 0.16, 0.02], red, emission=0.4, shadows=False),
                                   mesh("CrossB", "box", [0, 0, 0.41], [0.16, 0.5, 0.02], red, emission=0.4, shadows=False),
                                   mesh("CrossC", "box", [0, 0.31, 0], [0.5, 0.02, 0.16], red, emission=0.4, shadows=False),
                                   mesh("CrossD", "box", [0, 0.31, 0], [0.16, 0.02, 0.5], red, emission=0.4, shadows=False)]}]}


def key():
    """The key: gold, spinning and bobbing over a glowing disc, under a beam of
    light that stands over the roofs, so it is found from anywhere near. Its
    trigger is a little wider than the disc: running past it close takes it.
    Tagged "Goal" for the minimap. Taking it leaves a KeyPop behind."""
    bob = {"type": "Animator", "defaultState": "Bob", "states": [
        {"name": "Bob", "length": 1.6, "tracks": [
            {"part": "Bob", "keys": [{"t": 0, "pos": [0, 1.0, 0]}, {"t": 0.8, "pos": [0, 1.4, 0]}, {"t": 1.6, "pos": [0, 1.0, 0]}]},
            {"part": "Halo", "keys": [{"t": 0, "scale": [1, 1, 1]}, {"t": 0.8, "scale": [1.35, 1, 1.35]},
                                     {"t": 1.6, "scale": [1, 1, 1]}]}]}]}
    return {"name": "Key", "tag": "Goal", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [2.6, 2.4, 2.6], "center": [0, 1.2, 0]},
        # Its beam stands over the roofs: drawn see-through when it comes between the camera and the hero.
        {"type": "key_check", "pickup": "world/KeyPop"}, bob, {"type": "SeeThrough"}],
        "children": [mesh("Glow", "cylinder", [0, 0.03, 0], [1.6, 0.02, 1.6], [1, 0.85, 0.3, 0.9], emission=0.8, shadows=False),
                     mesh("Halo", "cylinder", [0, 0.02, 0], [2.6, 0.01, 2.6], [1, 0.7, 0.2, 1], emission=0.6, shadows=False),
                     mesh("Beam", "cylinder", [0, 14, 0], [0.6, 28, 0.6], [1, 0.92, 0.55, 1], emission=1.0, shadows=False),
                     {"name": "Bob", "position": [0, 1.0, 0], "children": [
                         {"name": "Spin", "components": [{"type": "Spinner", "axis": [0, 1, 0], "degreesPerSecond": 120}],
                          "children": [mesh("Bow", "cylinder", [0, 0.32, 0], [0.42, 0.1, 0.42], GOLD, rot=[90, 0, 0], shine=0.9,
                                            emission=0.3),
                                       mesh("Shaft", "box", [0, -0.1, 0], [0.1, 0.62, 0.1], GOLD, shine=0.9, emission=0.3),
                                       mesh("Bit1", "box", [0.12, -0.32, 0], [0.16, 0.08, 0.08], GOLD, emission=0.3),
                                       mesh("Bit2", "box", [0.1, -0.18, 0], [0.12, 0.08, 0.08], GOLD, emission=0.3)]}]}]}


def key_pop():
    """Where the key was taken: its chime, a gold flash, a ring racing out over
    the road and sparks thrown up, gone in a second."""
    sparkle = [1, 0.95, 0.6, 1]
    parts = [mesh("Flash", "sphere", [0, 1.2, 0], [1, 1, 1], [1, 0.9, 0.45, 1], emission=1.0, shadows=False),
             mesh("Ring", "cylinder", [0, 0.05, 0], [1, 0.04, 1], GOLD, emission=1.0, shadows=False)]
    tracks = [{"part": "Flash", "keys": [{"t": 0, "scale": [0.4, 0.4, 0.4]}, {"t": 0.12, "scale": [1.8, 1.8, 1.8]},
                                         {"t": 0.45, "scale": [0.01, 0.01, 0.01]}]},
              {"part": "Ring", "keys": [{"t": 0, "scale": [1, 1, 1]}, {"t": 0.5, "scale": [5, 1, 5]},
                                        {"t": 0.8, "scale": [5.6, 0.2, 5.6]}, {"t": 0.85, "scale": [0.01, 0.01, 0.01]}]}]
    for i in range(10):
        a = 2 * math.pi * i / 10
        x, z = round(math.cos(a) * 2.2, 2), round(math.sin(a) * 2.2, 2)
        name = f"Spark{i}"
        parts.append(mesh(name, "box", [0, 1.2, 0], [0.18, 0.18, 0.18], sparkle if i % 2 else GOLD, emission=1.0, shadows=False))
        tracks.append({"part": name, "keys": [{"t": 0, "pos": [0, 1.2, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]},
                                              {"t": 0.45, "pos": [x, 3.2 + 0.3 * (i % 3), z], "rot": [180, 90, 0]},
                                              {"t": 0.95, "pos": [x * 1.3, 1.4, z * 1.3], "rot": [360, 180, 90],
                                               "scale": [0.01, 0.01, 0.01]}]})
    anim = {"type": "Animator", "defaultState": "Pop", "states": [{"name": "Pop", "length": 1.0, "loop": False, "tracks": tracks}]}
    return {"name": "KeyPop", "components": [{"type": "AudioSource", "clip": "key", "playOnAwake": True, "volume": 0.8}, anim],
            "children": parts}


def map_pickup():
    paper, ink = [0.95, 0.9, 0.75, 1], [0.3, 0.45, 0.8, 1]
    return {"name": "Map", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 2, 1.4], "center": [0, 1, 0]}, {"type": "map_get"}],
        "children": [mesh("Glow", "cylinder", [0, 0.03, 0], [1.6, 0.02, 1.6], [0.4, 0.7, 1, 0.9], emission=0.8, shadows=False),
                     {"name": "Spin", "position": [0, 1.1, 0], "components": [{"type": "Spinner", "axis": [0, 1, 0],
                                                                                "degreesPerSecond": 90}],
                      "children": [mesh("Sheet", "box", [0, 0, 0], [0.8, 0.55, 0.03], paper),
                                   mesh("Route", "box", [0, 0, 0.02], [0.5, 0.05, 0.01], ink, emission=0.3, shadows=False),
                                   mesh("Mark", "box", [0.2, 0.12, 0.02], [0.1, 0.1, 0.01], [0.95, 0.2, 0.2, 1],
                                        emission=0.5, shadows=False),
                                   mesh("RollL", "cylinder", [-0.42, 0, 0], [0.08, 0.3, 0.08], [0.6, 0.45, 0.3, 1]),
                                   mesh("RollR", "cylinder", [0.42, 0, 0], [0.08, 0.3, 0.08], [0.6, 0.45, 0.3, 1])]}]}


def prisoner():
    shirt, skin, pants = [0.95, 0.6, 0.15, 1], [0.9, 0.75, 0.6, 1], [0.25, 0.3, 0.45, 1]
    anim = {"type": "Animator", "defaultState": "Help", "states": [
        {"name": "Help", "length": 1.0, "tracks": [
            {"part": "Body/ArmL", "keys": [{"t": 0, "rot": [0, 0, -150]}, {"t": 0.5, "rot": [0, 0, -120]}, {"t": 1, "rot": [0, 0, -150]}]},
            {"part": "Body/ArmR", "keys": [{"t": 0, "rot": [0, 0, 120]}, {"t": 0.5, "rot": [0, 0, 150]}, {"t": 1, "rot": [0, 0, 120]}]}]},
        {"name": "Victory11", "length": 0.8, "tracks": [
            {"part": "Body", "keys": [{"t": 0, "pos": [0, 0.9, 0]}, {"t": 0.4, "pos": [0, 1.3, 0]}, {"t": 0.8, "pos": [0, 0.9, 0]}]},
            {"part": "Body/ArmL", "keys": [{"t": 0, "rot": [0, 0, -165]}]},
            {"part": "Body/ArmR", "keys": [{"t": 0, "rot": [0, 0, 165]}]}]}]}
    arm = lambda s, x: joint(f"Arm{s}", [x * 0.3, 0.55, 0], [mesh("Limb", "box", [0, -0.28, 0], [0.14, 0.55, 0.14], shirt)])
    # The cage's clank and the rescue's run of notes, played as it opens (door_check).
    sound = {"type": "AudioSource", "clip": "cage", "volume": 0.9}
    return {"name": "Prisoner", "tag": "Prisoner", "components": [anim, sound], "children": [joint("Body", [0, 0.9, 0], [
        mesh("Torso", "box", [0, 0.3, 0], [0.5, 0.6, 0.3], shirt),
        mesh("Head", "sphere", [0, 0.8, 0], [0.32, 0.34, 0.32], skin),
        mesh("Hair", "sphere", [0, 0.9, -0.03], [0.33, 0.2, 0.33], [0.2, 0.15, 0.1, 1]),
        arm("L", -1), arm("R", 1),
        mesh("LegL", "box", [-0.12, -0.45, 0], [0.16, 0.9, 0.18], pants),
        mesh("LegR", "box", [0.12, -0.45, 0], [0.16, 0.9, 0.18], pants)])]}


def cage():
    steel = [0.35, 0.37, 0.42, 1]
    bars = []
    for k in range(12):
        side, i = divmod(k, 3)
        t = -1 + i * 1.0
        pos = [[t, 1.3, -1.5], [1.5, 1.3, t], [-t, 1.3, 1.5], [-1.5, 1.3, -t]][side]
        bars.append(mesh(f"Bar{k}", "cylinder", pos, [0.12, 1.3, 0.12], steel, shine=0.7))
    # A solid cage: it blocks walkers until it opens, so the walkable area changes with it.
    return {"name": "Cage", "components": [{"type": "BoxCollider", "size": [3.2, 2.8, 3.2], "center": [0, 1.4, 0]}],
            "children": bars + [mesh("Roof", "box", [0, 2.65, 0], [3.2, 0.15, 3.2], steel),
                                mesh("Floor", "box", [0, 0.06, 0], [3.2, 0.12, 3.2], steel),
                                mesh("Lock", "box", [0, 1.2, 1.56], [0.35, 0.4, 0.1], GOLD, emission=0.3)]}


def cage_open():
    """Where the cage stood as it opens: its bars spring out and fall flat on
    the road, the roof is thrown up and tumbles aside, a flash at the lock;
    gone in 1.6 s (the cage itself is hidden at once)."""
    steel = [0.35, 0.37, 0.42, 1]
    parts, tracks = [], []
    for k in range(12):
        side, i = divmod(k, 3)
        t = -1 + i * 1.0
        pos = [[t, 1.3, -1.5], [1.5, 1.3, t], [-t, 1.3, 1.5], [-1.5, 1.3, -t]][side]
        # Falling outwards: round x on the sides facing z, round z on those facing x.
        tip = [[-90, 0, 0], [0, 0, -90], [90, 0, 0], [0, 0, 90]][side]
        out = [[0, 0, -1], [1, 0, 0], [0, 0, 1], [-1, 0, 0]][side]
        land = [round(pos[0] + out[0] * 1.4, 2), 0.1, round(pos[2] + out[2] * 1.4, 2)]
        name = f"Bar{k}"
        parts.append(mesh(name, "cylinder", pos, [0.12, 1.3, 0.12], steel, shine=0.7))
        delay = 0.03 * (k % 3)
        bar, gone = [0.12, 1.3, 0.12], [0.001, 0.01, 0.001]
        tracks.append({"part": name, "keys": [{"t": 0, "pos": pos, "rot": [0, 0, 0], "scale": bar},
                                              {"t": 0.1 + delay, "pos": pos, "rot": [0, 0, 0], "scale": bar},
                                              {"t": 0.55 + delay, "pos": land, "rot": tip, "scale": bar},
                                              {"t": 1.3, "pos": land, "rot": tip, "scale": bar},
                                              {"t": 1.6, "pos": [land[0], -0.2, land[2]], "rot": tip, "scale": gone}]})
    parts.append(mesh("Roof", "box", [0, 2.65, 0], [3.2, 0.15, 3.2], steel))
    # The roof is thrown straight up, spinning, out of the way of the view of the prisoner.
    roof = [3.2, 0.15, 3.2]
    tracks.append({"part": "Roof", "keys": [{"t": 0, "pos": [0, 2.65, 0], "rot": [0, 0, 0], "scale": roof},
                                            {"t": 0.45, "pos": [0, 6.5, 0], "rot": [20, 120, 10], "scale": roof},
                                            {"t": 0.7, "pos": [0, 8, 0], "rot": [30, 200, 15], "scale": [0.03, 0.01, 0.03]}]})
    parts.append(mesh("Flash", "sphere", [0, 1.2, 1.56], [1, 1, 1], [1, 0.9, 0.45, 1], emission=1.0, shadows=False))
    tracks.append({"part": "Flash", "keys": [{"t": 0, "scale": [0.3, 0.3, 0.3]}, {"t": 0.12, "scale": [1.6, 1.6, 1.6]},
                                             {"t": 0.4, "scale": [0.01, 0.01, 0.01]}]})
    anim = {"type": "Animator", "defaultState": "Open", "states": [{"name": "Open", "length": 1.6, "loop": False, "tracks": tracks}]}
    return {"name": "CageOpen", "components": [anim], "children": parts}


def police_zone():
    return {"name": "PoliceZone", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [14, 4, 14], "center": [0, 2, 0]}],
        "children": [mesh("Marking", "box", [0, 0.06, 0], [14, 0.02, 14], [0.2, 0.45, 1.0, 0.35], emission=0.5, shadows=False)]}


def traffic_car(color):
    design = {"w": 1.9, "ln": 4.2, "colour": color, "clear": 0.3, "low": 0.4, "shoulder": 0.14, "radius": 0.4,
            "cabin": (-0.3, 1.9, 0.5, 0.92)}
    return {"name": "Traffic", "components": [
        {"type": "NavMeshAgent", "speed": 5, "radius": 1.2, "height": 1.6, "acceleration": 6},
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "size": [1.9, 1.4, 4.2], "center": [0, 0.8, 0]},
        {"type": "Patrolligpoints", "speed": 5, "StoppingDistance": 3},
        vehicles.wheels_component(design)],
        "children": vehicles.car(design)}


AMBIENT_COLOURS = [[0.85, 0.15, 0.12, 1], [0.95, 0.95, 0.95, 1], [0.15, 0.35, 0.8, 1], [0.98, 0.75, 0.1, 1],
                   [0.1, 0.1, 0.12, 1], [0.2, 0.6, 0.35, 1]]


def ambient_car(k):
    """A car of the city's own traffic: scenery only. No body, no collider, no
    tag: it drives its loop (AmbientDriver, set where it is placed) and waits
    for whoever stands in the road."""
    design = {"w": 1.8, "ln": 4.1, "colour": AMBIENT_COLOURS[k % len(AMBIENT_COLOURS)], "clear": 0.28, "low": 0.38,
            "shoulder": 0.14, "radius": 0.34, "cabin": (-0.25, 1.8, 0.42, 0.92)}
    return {"name": "AmbientCar", "components": [{"type": "AmbientDriver"}, vehicles.wheels_component(design)],
            "children": vehicles.car(design)}


def police_car():
    """A police cruiser parked by its zone: its light bar flashes once the zone
    has woken the squad (the level sets what it watches)."""
    h = 1.4
    design = {"w": 1.85, "ln": 4.3, "colour": [0.92, 0.94, 0.98, 1], "clear": 0.28, "low": 0.38, "shoulder": 0.14,
            "radius": 0.36, "cabin": (-0.2, 1.9, 0.4, 0.92), "extras": [
                mesh("DoorL", "box", [-0.935, 0.5, 0], [0.02, 0.3, 1.8], [0.1, 0.2, 0.6, 1], shadows=False),
                mesh("DoorR", "box", [0.935, 0.5, 0], [0.02, 0.3, 1.8], [0.1, 0.2, 0.6, 1], shadows=False),
                vehicles.light_bar(1.28, -0.2, 1.1)]}
    return {"name": "PoliceCar", "components": [
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "size": [1.85, h, 4.3], "center": [0, h / 2 + 0.05, 0]},
        {"type": "LightBar"}],
        "children": vehicles.car(design)}


def barrier():
    stripe, white = [0.95, 0.5, 0.1, 1], [0.95, 0.95, 0.95, 1]
    return {"name": "Barrier", "components": [{"type": "BoxCollider", "size": [4, 1.2, 0.6], "center": [0, 0.6, 0]}],
            "children": [mesh("Block", "box", [0, 0.5, 0], [4, 1.0, 0.6], white, shine=0.2),
                         mesh("Stripe", "box", [0, 0.75, 0.31], [3.8, 0.22, 0.02], stripe, emission=0.2, shadows=False),
                         mesh("LightL", "sphere", [-1.8, 1.1, 0], [0.2, 0.2, 0.2], [1, 0.4, 0.1, 1], emission=1.0, shadows=False),
                         mesh("LightR", "sphere", [1.8, 1.1, 0], [0.2, 0.2, 0.2], [1, 0.4, 0.1, 1], emission=1.0, shadows=False)]}


def crates():
    wood = [0.62, 0.45, 0.26, 1]
    return {"name": "Crates", "components": [{"type": "BoxCollider", "size": [3, 2.4, 2], "center": [0, 1.2, 0]}],
            "children": [mesh("A", "box", [-0.75, 0.6, 0], [1.3, 1.2, 1.6], wood, pattern="panels"),
                         mesh("B", "box", [0.75, 0.6, 0.1], [1.3, 1.2, 1.6], [0.55, 0.4, 0.24, 1], pattern="panels"),
                         mesh("C", "box", [0, 1.8, 0], [1.3, 1.2, 1.6], wood, pattern="panels", rot=[0, 15, 0])]}


def outputs():
    """The templates this module writes, by path under assets/, with their builders."""
    return [
        # The gang's look is its own: gunmetal and black with a magenta glow, colours
        # no robot wears (BLAZE red, THUNDER blue, TITAN green), so a clinch reads at a glance.
        ("prefabs/world/Soldier.json", lambda: enemy("Soldier", GANG_MAIN, MAGENTA, GANG_DARK, "soldier", 75, 5, 4.2)),
        # The bought police: near-black uniform, silver trim, the gang's eyes.
        ("prefabs/world/Police.json", lambda: enemy("Police", [0.1, 0.12, 0.2, 1], [0.62, 0.64, 0.7, 1], [0.05, 0.05, 0.08, 1], "police", 100, 7, 4.8)),
        # The story's kinds: a quick, frail scout in pale steel and violet, and a slow,
        # tough brute in dark olive.
        ("prefabs/world/Scout.json", lambda: enemy("Scout", [0.46, 0.47, 0.52, 1], [0.58, 0.3, 0.95, 1], GANG_DARK, "soldier", 45, 3, 5.6)),
        ("prefabs/world/Brute.json", lambda: enemy("Brute", [0.28, 0.28, 0.17, 1], MAGENTA, [0.1, 0.1, 0.07, 1], "soldier", 130, 6, 3.6)),
        ("prefabs/world/Coin.json", lambda: coin()),
        ("prefabs/world/CoinDrop.json", lambda: coin_drop()),
        ("prefabs/world/HealthPack.json", lambda: health_pack()),
        ("prefabs/world/Key.json", lambda: key()),
        ("prefabs/world/KeyPop.json", lambda: key_pop()),
        ("prefabs/world/Map.json", lambda: map_pickup()),
        ("prefabs/world/Prisoner.json", lambda: prisoner()),
        ("prefabs/world/Cage.json", lambda: cage()),
        ("prefabs/world/CageOpen.json", lambda: cage_open()),
        ("prefabs/world/PoliceZone.json", lambda: police_zone()),
        ("prefabs/world/Traffic.json", lambda: traffic_car([0.2, 0.6, 0.85, 1])),
        ("prefabs/world/PoliceCar.json", lambda: police_car()),
    ] + [(f"prefabs/world/AmbientCar{k}.json", lambda k=k: ambient_car(k)) for k in range(len(AMBIENT_COLOURS))] + [
        ("prefabs/world/Barrier.json", lambda: barrier()),
        ("prefabs/world/Crates.json", lambda: crates()),
    ]
