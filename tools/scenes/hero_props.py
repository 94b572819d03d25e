"""Templates of the hero's abilities (assets/prefabs/hero/): the ground
smash's effect and its crack area, the projectile, the two power bottles,
and the seven kinds of pickable car with their throwable copies. Also what
each level gets of them (level_props), placed by main_scene.py inside the
level's content object. Written by tools/make_scenes.py."""
import math

from . import vehicles
from .common import mesh
from .levels import CROSSINGS, LEVEL_COUNT, POLICE_LEVELS, P

GLOW1 = [1.0, 0.62, 0.15, 1]   # power 1: fire orange
GLOW2 = [0.35, 0.85, 1.0, 1]   # power 2: plasma blue


def key(t, pos=None, rot=None, scale=None):
    k = {"t": t}
    if pos is not None:
        k["pos"] = pos
    if rot is not None:
        k["rot"] = rot
    if scale is not None:
        k["scale"] = scale
    return k


# ------------------------------------------------------------------ power 1

def smash_effect():
    """A shock ring that races out over the road, a flash, and chunks of
    asphalt thrown up and falling back; 3 s long, it ends flat."""
    parts, tracks = [], []
    # The shock ring: glowing shards racing outwards along the road, fading flat.
    for i in range(18):
        a = 360 * i / 18
        rad = math.radians(a)
        dx, dz = math.sin(rad), math.cos(rad)
        name = f"Wave{i}"
        parts.append(mesh(name, "box", [0, 0.15, 0], [1.1, 0.3, 0.25], GLOW1, rot=[0, a, 0], emission=1.0, shadows=False))
        tracks.append({"part": name, "keys": [
            key(0, pos=[round(dx * 0.6, 2), 0.15, round(dz * 0.6, 2)], scale=[0.5, 1, 1]),
            key(0.5, pos=[round(dx * 6, 2), 0.25, round(dz * 6, 2)], scale=[2.2, 1.4, 1]),
            key(0.9, pos=[round(dx * 8, 2), 0.05, round(dz * 8, 2)], scale=[2.6, 0.2, 1]),
            key(1.0, pos=[round(dx * 8, 2), -0.3, round(dz * 8, 2)], scale=[0.01, 0.01, 0.01])]})
    parts.append(mesh("Flash", "sphere", [0, 0.4, 0], [1, 1, 1], [1, 0.9, 0.5, 1], emission=1.0, shadows=False))
    tracks.append({"part": "Flash", "keys": [key(0, scale=[0.3, 0.3, 0.3]), key(0.15, scale=[3.2, 1.6, 3.2]),
                                             key(0.4, scale=[0.01, 0.01, 0.01])]})
    for i in range(10):
        a = 2 * math.pi * i / 10
        r = 2.5 + (i % 3)
        x, z = round(math.cos(a) * r, 2), round(math.sin(a) * r, 2)
        name = f"Chunk{i}"
        chunk = mesh(name, "box", [0, 0.2, 0], [0.45, 0.3, 0.4], [0.22, 0.22, 0.25, 1], rot=[20 * i, 35 * i, 0])
        chunk["components"].append({"type": "SeeThrough"})  # a chunk flying across the view is drawn see-through
        parts.append(chunk)
        tracks.append({"part": name, "keys": [key(0, pos=[0, 0.2, 0], rot=[0, 0, 0]),
                                              key(0.35, pos=[x * 0.6, 2.2 + (i % 2), z * 0.6], rot=[180, 90, 40]),
                                              key(0.8, pos=[x, 0.15, z], rot=[300, 140, 90]),
                                              key(2.6, pos=[x, 0.15, z], rot=[300, 140, 90]),
                                              key(3.0, pos=[x, -0.4, z], rot=[300, 140, 90])]})
    anim = {"type": "Animator", "defaultState": "Burst", "states": [
        {"name": "Burst", "length": 3, "loop": False, "tracks": tracks}]}
    return {"name": "SmashEffect", "components": [anim], "children": parts}


def cracks():
    """The crack area. Authored standing in the x-y plane (its forward is -z
    of the road): the handler lays it flat with a 90 degree turn about x. Its
    trigger is tagged "E_Plane", which enemy hit boxes take damage from."""
    dark, hot = [0.08, 0.07, 0.07, 1], [1.0, 0.45, 0.1, 1]
    parts = [mesh("Scorch", "cylinder", [0, 0, 0.01], [7.5, 0.02, 7.5], [0.12, 0.11, 0.1, 1], rot=[90, 0, 0], shadows=False)]
    for i in range(9):
        a = 360 * i / 9 + 13 * (i % 2)
        ln = 2.6 + 0.7 * (i % 3)
        rad = math.radians(a)
        cx, cy = round(math.cos(rad) * ln / 2, 2), round(math.sin(rad) * ln / 2, 2)
        parts.append(mesh(f"Crack{i}", "box", [cx, cy, -0.01], [ln, 0.16, 0.04], dark, rot=[0, 0, a], shadows=False))
        parts.append(mesh(f"Glow{i}", "box", [cx, cy, -0.03], [ln * 0.8, 0.06, 0.02], hot, rot=[0, 0, a],
                          emission=1.0, shadows=False))
    return {"name": "Cracks", "tag": "E_Plane", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [8, 8, 2.4], "center": [0, 0, -1.1]}], "children": parts}


# ------------------------------------------------------------------ power 2

def projectile():
    """A plasma ball: a dynamic body without gravity pushed by move_ball, a hit
    trigger tagged "E_Plane" around it, a glow that pulses and bursts at the end,
    and a trail of motes behind it."""
    core = mesh("Core", "sphere", [0, 0, 0], [0.9, 0.9, 0.9], [0.85, 0.97, 1, 1], emission=1.0, shadows=False)
    shell = mesh("Shell", "sphere", [0, 0, 0], [1.6, 1.6, 1.6], GLOW2, emission=0.9, shadows=False)
    trail = mesh("Trail", "cone", [0, 0, -0.9], [0.7, 1.0, 0.7], GLOW2, rot=[-90, 0, 0], emission=0.8, shadows=False)
    anim = {"type": "Animator", "defaultState": "Fly", "states": [
        {"name": "Fly", "length": 3, "loop": False, "tracks": [
            {"part": "Shell", "keys": [key(0, scale=[0.3, 0.3, 0.3]), key(0.2, scale=[1.2, 1.2, 1.2]),
                                       key(0.5, scale=[0.9, 0.9, 0.9]), key(0.8, scale=[1.2, 1.2, 1.2]),
                                       key(2.7, scale=[1.1, 1.1, 1.1]), key(3.0, scale=[4.5, 4.5, 4.5])]},
            {"part": "Core", "keys": [key(0, scale=[0.5, 0.5, 0.5]), key(2.7, scale=[0.7, 0.7, 0.7]),
                                      key(3.0, scale=[3, 3, 3])]},
            {"part": "Trail", "keys": [key(0, scale=[0.2, 0.2, 0.2]), key(0.3, scale=[1, 1.6, 1]),
                                       key(2.7, scale=[1, 1.8, 1]), key(2.8, scale=[0.01, 0.01, 0.01])]}]}]}
    return {"name": "Projectile", "components": [
        {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 0.5},
        {"type": "move_ball"}, anim,
        # A short trail of glowing motes behind it.
        {"type": "TrailEmitter", "perSecond": 45, "color": GLOW2}],
        "children": [core, shell, trail,
                     {"name": "Hit", "tag": "E_Plane", "components": [
                         {"type": "SphereCollider", "isTrigger": True, "radius": 1.0}]}]}


# ------------------------------------------------------------------ bottles

def bottle(n):
    glow = GLOW1 if n == 1 else GLOW2
    glass = [0.85, 0.92, 1, 1]
    return {"name": f"Bottle{n}", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 2.2, 1.4], "center": [0, 1.1, 0]},
        {"type": f"bottle_{n}"}],
        "children": [mesh("Halo", "cylinder", [0, 0.03, 0], [1.5, 0.02, 1.5], glow, emission=0.8, shadows=False),
                     {"name": "Spin", "position": [0, 1.2, 0],
                      "components": [{"type": "Spinner", "axis": [0, 1, 0], "degreesPerSecond": 100}],
                      "children": [mesh("Flask", "cylinder", [0, 0, 0], [0.55, 0.4, 0.55], glass, shine=0.95),
                                   mesh("Potion", "cylinder", [0, -0.05, 0], [0.5, 0.3, 0.5], glow, emission=0.9),
                                   mesh("Neck", "cylinder", [0, 0.5, 0], [0.22, 0.2, 0.22], glass, shine=0.95),
                                   mesh("Cork", "cylinder", [0, 0.72, 0], [0.24, 0.08, 0.24], [0.55, 0.38, 0.2, 1]),
                                   mesh("Mark", "box", [0, 0, 0.28], [0.16, 0.3, 0.02], [1, 1, 1, 1], emission=0.6,
                                        shadows=False)]}]}


# ------------------------------------------------------------------ cars to pick up

# The seven kinds of pickable car: name, body colour, size (w, h, l) of the
# collider, and the measurements and style its body is built to (vehicles.py).
CAR_KINDS = [
    ("Sedan", [0.78, 0.12, 0.14, 1], [1.8, 1.3, 4.0], "cabin"),
    ("Taxi", [0.98, 0.78, 0.1, 1], [1.8, 1.3, 4.1], "taxi"),
    ("Police", [0.92, 0.94, 0.98, 1], [1.85, 1.35, 4.2], "police"),
    ("Van", [0.85, 0.86, 0.9, 1], [1.9, 2.1, 4.6], "van"),
    ("Pickup", [0.25, 0.55, 0.3, 1], [1.9, 1.5, 4.8], "pickup"),
    ("Sports", [1.0, 0.45, 0.05, 1], [1.85, 1.0, 4.2], "sports"),
    ("Jeep", [0.2, 0.24, 0.2, 1], [1.9, 1.7, 3.8], "jeep"),
]
DARK = [0.1, 0.1, 0.11, 1]
POLICE_BLUE = [0.1, 0.2, 0.6, 1]


def car_design(kind):
    """The measurements a kind's body is built to: the same outline as its collider."""
    name, color, (w, h, ln), extra = CAR_KINDS[kind - 1]
    design = {"w": w, "ln": ln, "colour": color, "clear": 0.28, "low": 0.38, "shoulder": 0.14,
            "cabin": (-0.2, ln * 0.44, h - 0.88, 0.92), "radius": 0.34}
    extras = []
    if extra == "taxi":
        extras += [mesh("TaxiSign", "box", [0, h + 0.1, -0.2], [0.7, 0.2, 0.3], [1, 1, 0.85, 1], emission=0.8),
                   mesh("CheckL", "box", [-w / 2 - 0.01, 0.62, 0], [0.02, 0.12, ln * 0.5], DARK, shadows=False),
                   mesh("CheckR", "box", [w / 2 + 0.01, 0.62, 0], [0.02, 0.12, ln * 0.5], DARK, shadows=False)]
    if extra == "police":
        design["cabin"] = (-0.2, ln * 0.44, h - 0.98, 0.92)
        extras += [mesh("DoorL", "box", [-w / 2 - 0.01, 0.5, 0], [0.02, 0.3, ln * 0.42], POLICE_BLUE, shadows=False),
                   mesh("DoorR", "box", [w / 2 + 0.01, 0.5, 0], [0.02, 0.3, ln * 0.42], POLICE_BLUE, shadows=False),
                   mesh("Hood", "box", [0, 0.81, ln * 0.36], [w * 0.6, 0.02, ln * 0.18], POLICE_BLUE, shadows=False),
                   vehicles.light_bar(h - 0.06, -0.2, 1.1)]
    if extra == "van":
        design.update(clear=0.32, low=0.5, cabin=(ln * 0.33, ln * 0.18, 0.98, 0.96), box=(-ln * 0.12, ln * 0.74, h - 0.96),
                    radius=0.38, shine=0.5)
    if extra == "pickup":
        design.update(clear=0.36, low=0.42, cabin=(ln * 0.14, ln * 0.28, h - 1.0, 0.94), radius=0.4)
        bl, bz = ln * 0.38, -ln * 0.28
        extras += [mesh("Bed", "box", [0, 0.96, bz], [w * 0.9, 0.04, bl], DARK),
                   mesh("BedL", "box", [-w * 0.45, 1.1, bz], [0.08, 0.28, bl], color, shine=0.7),
                   mesh("BedR", "box", [w * 0.45, 1.1, bz], [0.08, 0.28, bl], color, shine=0.7),
                   mesh("Tailgate", "box", [0, 1.1, bz - bl / 2], [w * 0.9, 0.28, 0.08], color, shine=0.7)]
    if extra == "sports":
        design.update(clear=0.2, low=0.32, shoulder=0.12, cabin=(-0.3, ln * 0.32, 0.3, 0.84), radius=0.32, shine=0.9)
        extras += [mesh("Wing", "box", [0, 0.92, -ln * 0.45], [w * 0.96, 0.05, 0.35], DARK),
                   mesh("StrutL", "box", [-w * 0.3, 0.78, -ln * 0.45], [0.06, 0.24, 0.2], DARK),
                   mesh("StrutR", "box", [w * 0.3, 0.78, -ln * 0.45], [0.06, 0.24, 0.2], DARK)]
    if extra == "jeep":
        design.update(clear=0.45, low=0.5, shoulder=0.12, cabin=(-0.15, ln * 0.5, h - 1.22, 0.96), radius=0.44,
                    tyre=0.36, pattern="panels", shine=0.4)
        extras += [mesh("Spare", "cylinder", [0, 0.95, -ln / 2 - 0.16], [0.8, 0.12, 0.8], vehicles.TYRE, rot=[90, 0, 0]),
                   mesh("Guard", "box", [0, 0.55, ln / 2 + 0.14], [w * 0.7, 0.36, 0.06], DARK)]
    design["extras"] = extras
    return design


def light_bar(kind):
    """A police car's LightBar component: it flashes the bar while the squad it
    is set to watch is out (a level with a police zone sets that)."""
    return [{"type": "LightBar"}] if CAR_KINDS[kind - 1][3] == "police" else []


def car_body(kind):
    name, color, (w, h, ln), extra = CAR_KINDS[kind - 1]
    return name, (w, h, ln), vehicles.car(car_design(kind))


def pick_car(kind):
    """A parked car the robot can pick up: solid, with the zone around it in
    which the pick-up button shows, and a hand sign over it that turns to face
    the camera (LookAt, its target set where the car is placed)."""
    name, (w, h, ln), parts = car_body(kind)
    # The sign is drawn see-through when it comes between the camera and the hero.
    sign = {"name": "Sign", "position": [0, h + 1.6, 0], "components": [{"type": "LookAt"}, {"type": "SeeThrough"}], "children": [
        mesh("Disc", "cylinder", [0, 0, 0], [0.8, 0.06, 0.8], [1, 1, 1, 1], rot=[90, 0, 0], emission=0.6, shadows=False),
        mesh("Arrow", "cone", [0, -0.6, 0], [0.4, 0.35, 0.4], [1, 0.85, 0.2, 1], rot=[180, 0, 0], emission=0.8, shadows=False),
        ]}
    return {"name": f"Pick{name}", "components": [
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "size": [w, h, ln], "center": [0, 0.35 + h * 0.25 + 0.05, 0]},
        {"type": "BoxCollider", "isTrigger": True, "size": [w + 4, 3, ln + 4], "center": [0, 1.5, 0]},
        {"type": "detection", "car_No": kind}] + light_bar(kind), "children": parts + [sign]}


def throw_car(kind):
    """The throwable copy: the same car as a light dynamic body (a thrown car
    must fly from one push of 2000 N), with a hit trigger tagged "E_Plane"
    round it that enemy hit boxes take damage from."""
    name, (w, h, ln), parts = car_body(kind)
    return {"name": f"Throw{name}", "components": [
        {"type": "Rigidbody", "mass": 2.5, "angularDrag": 0.2, "friction": 0.6},
        {"type": "BoxCollider", "size": [w, h, ln], "center": [0, 0.35 + h * 0.25, 0]},
        # A crash leaves the wreck smoking for a few seconds.
        {"type": "ImpactDebris", "smoke": 5}, vehicles.wheels_component(car_design(kind))] + light_bar(kind),
        "children": parts + [{"name": "Hit", "tag": "E_Plane", "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [w + 0.6, h + 0.6, ln + 0.6],
             "center": [0, 0.35 + h * 0.25, 0]}]}]}


def outputs():
    """The templates this module writes, by path under assets/, with their builders."""
    return [
        ("prefabs/hero/SmashEffect.json", smash_effect),
        ("prefabs/hero/Cracks.json", cracks),
        ("prefabs/hero/Projectile.json", projectile),
        ("prefabs/hero/Bottle1.json", lambda: bottle(1)),
        ("prefabs/hero/Bottle2.json", lambda: bottle(2)),
    ] + [(f"prefabs/hero/PickCar{k}.json", lambda k=k: pick_car(k)) for k in range(1, 8)] + \
        [(f"prefabs/hero/ThrowCar{k}.json", lambda k=k: throw_car(k)) for k in range(1, 8)]


# ------------------------------------------------------------------ in the levels

def police_watch(n, kind):
    """A pickable police car in a level with a police zone flashes its bar once that zone's squad is out."""
    if CAR_KINDS[kind - 1][3] != "police" or n not in POLICE_LEVELS:
        return {}
    return {"LightBar": {"watch": f"/Levels/Level{n}/PoliceSquad"}}


def level_props(n, power_buttons, pick_button, camera):
    """What level n gets: two bottles of its power and three cars to pick up
    (three of the seven kinds, a different three from level to level) on the
    streets round its crossing."""
    c = CROSSINGS[n - 1]
    start_arm = (n * 3) % 4
    power = 1 if n % 2 else 2
    field = "power1" if power == 1 else "power2"
    props = []
    for k, (arm, along, across) in enumerate([((start_arm + 1) % 4, 28, -4), ((start_arm + 3) % 4, 30, 4)]):
        props.append({"template": f"hero/Bottle{power}", "name": f"PowerBottle{k + 1}", "position": P(c, arm, along, across),
                      "set": {"": {f"bottle_{power}": {field: power_buttons[power - 1]}}}})
    for k, (arm, along, across) in enumerate([(start_arm, 14, 4.2), ((start_arm + 1) % 4, 18, 4.2),
                                              ((start_arm + 2) % 4, 24, -4.2)]):
        kind = (n + 2 * k) % 7 + 1
        yaw = 90 * (arm % 2)
        props.append({"template": f"hero/PickCar{kind}", "name": f"PickCar{k + 1}", "position": P(c, arm, along, across),
                      "rotation": [0, yaw, 0],
                      "set": {"": {"detection": {"Pick_Button": pick_button}, **police_watch(n, kind)},
                              "Sign": {"LookAt": {"target": camera}}}})
    return props


assert LEVEL_COUNT == len(CROSSINGS)
