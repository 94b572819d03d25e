"""The city's passers-by, as the robots are built from their parts: one set
of shared person parts (hips, torso, a head with hair or a hat, arms that
swing from the shoulder with hands, legs with shoes, now and then a bag or a
backpack) and a table of outfits, written as the templates
prefabs/world/Person0.json, Person1.json ... Each walks a loop of pavement
(AmbientWalker, set where the level scene places it) with its Walk and Idle
states on the boolean Moving.

Scenery only: no collider, no body, no tag, so a passer-by never blocks a
level's path and never counts as an enemy; it gives way to the hero. Cheap:
a dozen small meshes each, and only the torso and legs cast a shadow.
Written by tools/make_scenes.py."""
from functools import partial

from . import common

mesh = partial(common.mesh, shine=0.15)
joint = common.group

SKIN = [[0.93, 0.78, 0.64, 1], [0.78, 0.58, 0.42, 1], [0.55, 0.38, 0.26, 1], [0.98, 0.85, 0.72, 1]]
HAIR = [[0.12, 0.09, 0.07, 1], [0.42, 0.26, 0.14, 1], [0.85, 0.7, 0.4, 1], [0.55, 0.55, 0.56, 1]]
SHOES = [0.12, 0.12, 0.14, 1]

# One row per outfit: top and trousers, skin and hair (indices above), the
# person's size, and what else they wear or carry.
OUTFITS = [
    dict(top=[0.85, 0.22, 0.2, 1], legs=[0.2, 0.24, 0.38, 1], skin=0, hair=0, size=1.0, extra="bag"),
    dict(top=[0.95, 0.95, 0.92, 1], legs=[0.3, 0.3, 0.33, 1], skin=1, hair=1, size=0.94),
    dict(top=[0.2, 0.5, 0.85, 1], legs=[0.75, 0.68, 0.52, 1], skin=2, hair=0, size=1.05, extra="cap"),
    dict(top=[0.98, 0.78, 0.2, 1], legs=[0.15, 0.15, 0.18, 1], skin=3, hair=2, size=0.9, extra="backpack"),
    dict(top=[0.25, 0.6, 0.4, 1], legs=[0.36, 0.3, 0.26, 1], skin=0, hair=3, size=1.02, extra="hat"),
    dict(top=[0.6, 0.3, 0.7, 1], legs=[0.22, 0.22, 0.25, 1], skin=2, hair=1, size=0.96, extra="bag"),
    dict(top=[0.95, 0.55, 0.6, 1], legs=[0.9, 0.9, 0.88, 1], skin=1, hair=0, size=0.92),
    dict(top=[0.3, 0.32, 0.36, 1], legs=[0.16, 0.2, 0.32, 1], skin=3, hair=1, size=1.06, extra="backpack"),
]

STRIDE = 1.0  # seconds for two steps at a walking pace


def swing(part, amp, length, flip=False):
    s = -1 if flip else 1
    return {"part": part, "keys": [{"t": 0, "rot": [s * amp, 0, 0]}, {"t": length / 2, "rot": [-s * amp, 0, 0]},
                                   {"t": length, "rot": [s * amp, 0, 0]}]}


def animator(size):
    B, AL, AR, LL, LR = "Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    hip = round(0.95 * size, 3)
    bob = round(hip + 0.025, 3)
    return {"type": "Animator", "defaultState": "Walk", "states": [
        {"name": "Walk", "length": STRIDE, "tracks": [
            swing(LL, 24, STRIDE), swing(LR, 24, STRIDE, True), swing(AL, 18, STRIDE, True), swing(AR, 18, STRIDE),
            # The body rises over each straight leg, twice a stride.
            {"part": B, "keys": [{"t": 0, "pos": [0, hip, 0]}, {"t": STRIDE / 4, "pos": [0, bob, 0]},
                                 {"t": STRIDE / 2, "pos": [0, hip, 0]}, {"t": 3 * STRIDE / 4, "pos": [0, bob, 0]},
                                 {"t": STRIDE, "pos": [0, hip, 0]}]}],
         "transitions": [{"to": "Idle", "when": "Moving", "is": False, "fade": 0.2}]},
        {"name": "Idle", "length": 3, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, hip, 0]}, {"t": 1.5, "pos": [0, round(hip - 0.01, 3), 0]},
                                 {"t": 3, "pos": [0, hip, 0]}]},
            {"part": "Body/Head", "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 1.5, "rot": [0, 20, 0]},
                                           {"t": 3, "rot": [0, 0, 0]}]}],
         "transitions": [{"to": "Walk", "when": "Moving", "is": True, "fade": 0.2}]},
    ]}


def head(o):
    hair, skin = HAIR[o["hair"]], SKIN[o["skin"]]
    parts = [mesh("Face", "sphere", [0, 0.1, 0], [0.24, 0.28, 0.25], skin, shadows=False)]
    extra = o.get("extra")
    if extra == "cap":
        parts += [mesh("Cap", "sphere", [0, 0.19, -0.01], [0.26, 0.16, 0.27], o["top"], shadows=False),
                  mesh("Peak", "box", [0, 0.17, 0.14], [0.2, 0.03, 0.12], o["top"], shadows=False)]
    elif extra == "hat":
        parts += [mesh("Brim", "cylinder", [0, 0.2, 0], [0.38, 0.015, 0.38], [0.45, 0.36, 0.22, 1], shadows=False),
                  mesh("Crown", "cylinder", [0, 0.27, 0], [0.22, 0.06, 0.22], [0.45, 0.36, 0.22, 1], shadows=False)]
    else:
        parts.append(mesh("Hair", "sphere", [0, 0.17, -0.02], [0.26, 0.18, 0.27], hair, shadows=False))
    return joint("Head", [0, 0.66, 0], parts)


def person(o):
    """One passer-by, feet at the origin facing +z: the Body joint at the
    hips, the head, the arms and the legs hanging from it by name, so the
    Walk state swings them."""
    top, legs, skin = o["top"], o["legs"], SKIN[o["skin"]]
    s = o["size"]
    arm = lambda side, x, carry=None: joint(f"Arm{side}", [x * 0.25, 0.56, 0], [
        mesh("Sleeve", "box", [0, -0.23, 0], [0.11, 0.48, 0.12], top, shadows=False),
        mesh("Hand", "sphere", [0, -0.51, 0.01], [0.1, 0.11, 0.1], skin, shadows=False)] + (carry or []))
    leg = lambda side, x: joint(f"Leg{side}", [x * 0.09, -0.04, 0], [
        mesh("Trouser", "box", [0, -0.42, 0], [0.14, 0.8, 0.16], legs),
        mesh("Shoe", "box", [0, -0.86, 0.04], [0.14, 0.08, 0.25], SHOES, shadows=False)])
    extra = o.get("extra")
    carry = [mesh("Bag", "box", [0.07, -0.6, 0], [0.08, 0.24, 0.3], [0.4, 0.25, 0.15, 1], shadows=False)] \
        if extra == "bag" else None
    body = [mesh("Hips", "box", [0, 0, 0], [0.34, 0.16, 0.2], legs),
            mesh("Torso", "box", [0, 0.32, 0], [0.4, 0.52, 0.22], top),
            head(o), arm("L", -1), arm("R", 1, carry), leg("L", -1), leg("R", 1)]
    if extra == "backpack":
        body.append(mesh("Backpack", "box", [0, 0.34, -0.16], [0.3, 0.36, 0.12], [0.2, 0.22, 0.26, 1], shadows=False))
    # The whole body is scaled at the hips, so the Walk state's keys stand it on its feet at any size.
    b = joint("Body", [0, round(0.95 * s, 3), 0], body)
    b["scale"] = [s, s, s]
    return {"name": "Person", "components": [{"type": "AmbientWalker"}, animator(s)], "children": [b]}


def outputs():
    """The templates this module writes, by path under assets/, with their builders."""
    return [(f"prefabs/world/Person{k}.json", lambda k=k: person(OUTFITS[k])) for k in range(len(OUTFITS))]
