"""Writes the three robots of the shop as templates, in the shop's order:
prefabs/robots/{Blaze,Thunder,Titan}.json (the robot's body: named
parts, its animation states and its stats) and {Blaze,Thunder,Titan}Car.json
(its car form's body). Bodies carry no physics: the shop shows them on a
stage as they are, the level scene puts them inside its hero and car objects.

Every part that a fold into the car moves hangs under a named joint
("Body/ArmL", "Body/LegR/Shin" ...), so an animation can move, turn and scale
it. Written by tools/make_scenes.py."""


from functools import partial

from . import common, vehicles
from .robot_folds import ability_states, fold_states


# The world's mesh and group builders; robots default to a little more shine.
mesh = partial(common.mesh, shine=0.4)
joint = common.group


# The robots, in the shop's order (index 0 is the one every player owns).
# height: metres to the top of the head; capsule: the hero's collider in the level;
# car: the car form's collider box and its driving.
ROBOTS = [
    {"name": "Blaze", "title": "烈焰战神",
     "stats": {"health": 100, "damage": 25, "sprint": 8.0},
     "colors": {"main": [0.86, 0.16, 0.12, 1], "trim": [0.98, 0.62, 0.1, 1], "dark": [0.16, 0.16, 0.2, 1],
                "steel": [0.62, 0.64, 0.7, 1], "glow": [1.0, 0.85, 0.3, 1]},
     "build": "knight", "scale": 1.0, "capsule": {"radius": 0.45, "height": 2.3},
     "car": {"size": [1.9, 1.2, 4.2], "maxSpeed": 26, "acceleration": 11, "style": "sports"}},
    {"name": "Thunder", "title": "雷霆飞鹰",
     "stats": {"health": 80, "damage": 20, "sprint": 10.5},
     "colors": {"main": [0.14, 0.38, 0.92, 1], "trim": [0.92, 0.94, 0.98, 1], "dark": [0.1, 0.12, 0.2, 1],
                "steel": [0.55, 0.6, 0.7, 1], "glow": [0.3, 0.95, 1.0, 1]},
     "build": "racer", "scale": 0.92, "capsule": {"radius": 0.4, "height": 2.15},
     "car": {"size": [1.8, 1.0, 4.4], "maxSpeed": 32, "acceleration": 13, "style": "racer"}},
    {"name": "Titan", "title": "钢铁巨人",
     "stats": {"health": 130, "damage": 40, "sprint": 6.5},
     "colors": {"main": [0.3, 0.55, 0.25, 1], "trim": [0.95, 0.78, 0.15, 1], "dark": [0.18, 0.2, 0.16, 1],
                "steel": [0.5, 0.52, 0.5, 1], "glow": [0.5, 1.0, 0.4, 1]},
     "build": "tank", "scale": 1.2, "capsule": {"radius": 0.6, "height": 2.9},
     "car": {"size": [2.4, 1.8, 4.8], "maxSpeed": 20, "acceleration": 8, "style": "truck"}},
]


def limbs_knight(c):
    p = "panels"
    arm = lambda s, x: joint(f"Arm{s}", [x * 0.62, 0.62, 0], [
        mesh("Shoulder", "wedge", [x * 0.12, 0.1, 0], [0.55, 0.42, 0.62], c["trim"], rot=[0, 0, -x * 90], pattern=p),
        joint("Forearm", [x * 0.05, -0.45, 0], [
            mesh("Upper", "box", [0, 0.2, 0], [0.26, 0.45, 0.3], c["steel"]),
            mesh("Guard", "box", [0, -0.15, 0.03], [0.34, 0.42, 0.38], c["main"], pattern=p),
            mesh("Fist", "box", [0, -0.46, 0.05], [0.28, 0.24, 0.28], c["dark"]),
        ]),
    ])
    leg = lambda s, x: joint(f"Leg{s}", [x * 0.24, -0.1, 0], [
        mesh("Thigh", "box", [0, -0.25, 0], [0.3, 0.5, 0.34], c["steel"]),
        joint("Shin", [0, -0.52, 0], [
            mesh("Greave", "box", [0, -0.22, 0.02], [0.36, 0.52, 0.42], c["main"], pattern=p),
            mesh("Wheel", "cylinder", [x * 0.22, -0.2, -0.08], [0.34, 0.08, 0.34], c["dark"], rot=[0, 0, 90], shine=0.2),
            mesh("Foot", "wedge", [0, -0.5, 0.08], [0.38, 0.18, 0.6], c["trim"], rot=[0, 180, 0]),
        ]),
    ])
    torso = [
        mesh("Pelvis", "box", [0, 0, 0], [0.7, 0.28, 0.44], c["dark"], pattern=p),
        joint("Torso", [0, 0.12, 0], [
            mesh("Chest", "box", [0, 0.45, 0], [0.95, 0.7, 0.58], c["main"], pattern=p, shine=0.6),
            mesh("Core", "box", [0, 0.5, 0.3], [0.5, 0.3, 0.06], c["glow"], emission=0.9, shadows=False),
            mesh("Hood", "wedge", [0, 0.1, 0.28], [0.8, 0.2, 0.3], c["trim"], rot=[0, 180, 0]),
            mesh("Backpack", "box", [0, 0.45, -0.38], [0.7, 0.6, 0.22], c["steel"], pattern=p),
        ]),
        joint("Head", [0, 0.95, 0], [
            mesh("Helmet", "box", [0, 0.16, 0], [0.36, 0.34, 0.38], c["trim"], pattern=p, shine=0.6),
            mesh("Visor", "box", [0, 0.17, 0.19], [0.28, 0.08, 0.03], c["glow"], emission=1.0, shadows=False),
            mesh("Crest", "wedge", [0, 0.38, -0.02], [0.08, 0.16, 0.36], c["main"]),
        ]),
    ]
    return torso, arm, leg


def limbs_racer(c):
    p = "panels"
    arm = lambda s, x: joint(f"Arm{s}", [x * 0.5, 0.6, 0], [
        mesh("Shoulder", "sphere", [x * 0.08, 0.04, 0], [0.32, 0.32, 0.32], c["trim"], shine=0.8),
        mesh("Fin", "wedge", [x * 0.16, 0.26, -0.1], [0.08, 0.4, 0.5], c["main"], rot=[0, 0, -x * 15]),
        joint("Forearm", [x * 0.06, -0.42, 0], [
            mesh("Upper", "cylinder", [0, 0.2, 0], [0.18, 0.22, 0.18], c["steel"]),
            mesh("Guard", "cylinder", [0, -0.14, 0], [0.24, 0.24, 0.24], c["main"], shine=0.7),
            mesh("Fist", "sphere", [0, -0.44, 0.03], [0.22, 0.22, 0.22], c["dark"]),
        ]),
    ])
    leg = lambda s, x: joint(f"Leg{s}", [x * 0.2, -0.1, 0], [
        mesh("Thigh", "cylinder", [0, -0.26, 0], [0.2, 0.26, 0.2], c["steel"]),
        joint("Shin", [0, -0.54, 0], [
            mesh("Greave", "box", [0, -0.24, 0.02], [0.26, 0.54, 0.3], c["main"], pattern=p, shine=0.7),
            mesh("Wheel", "cylinder", [x * 0.17, -0.22, -0.06], [0.3, 0.07, 0.3], c["dark"], rot=[0, 0, 90], shine=0.2),
            mesh("Foot", "wedge", [0, -0.52, 0.1], [0.28, 0.14, 0.56], c["trim"], rot=[0, 180, 0]),
        ]),
    ])
    torso = [
        mesh("Pelvis", "box", [0, 0, 0], [0.52, 0.24, 0.34], c["dark"]),
        joint("Torso", [0, 0.12, 0], [
            mesh("Chest", "wedge", [0, 0.45, 0.04], [0.78, 0.62, 0.5], c["main"], rot=[0, 180, 0], shine=0.8),
            mesh("Windshield", "box", [0, 0.52, 0.24], [0.52, 0.3, 0.05], [0.45, 0.7, 0.95, 1], shine=0.95, emission=0.2),
            mesh("Core", "sphere", [0, 0.28, 0.22], [0.16, 0.16, 0.08], c["glow"], emission=1.0, shadows=False),
            mesh("Spoiler", "box", [0, 0.78, -0.3], [0.9, 0.06, 0.24], c["trim"]),
        ]),
        joint("Head", [0, 0.92, 0], [
            mesh("Helmet", "sphere", [0, 0.16, 0], [0.32, 0.34, 0.34], c["trim"], shine=0.8),
            mesh("Visor", "box", [0, 0.17, 0.15], [0.26, 0.07, 0.04], c["glow"], emission=1.0, shadows=False),
            mesh("AntennaL", "box", [-0.12, 0.42, -0.04], [0.03, 0.3, 0.03], c["main"], rot=[0, 0, 15]),
            mesh("AntennaR", "box", [0.12, 0.42, -0.04], [0.03, 0.3, 0.03], c["main"], rot=[0, 0, -15]),
        ]),
    ]
    return torso, arm, leg


def limbs_tank(c):
    p = "panels"
    arm = lambda s, x: joint(f"Arm{s}", [x * 0.78, 0.62, 0], [
        mesh("Shoulder", "box", [x * 0.14, 0.14, 0], [0.62, 0.5, 0.7], c["main"], pattern=p),
        mesh("Vent", "box", [x * 0.14, 0.42, 0], [0.4, 0.08, 0.5], c["trim"]),
        joint("Forearm", [x * 0.1, -0.48, 0], [
            mesh("Upper", "cylinder", [0, 0.22, 0], [0.32, 0.24, 0.32], c["steel"]),
            mesh("Guard", "box", [0, -0.15, 0.02], [0.46, 0.5, 0.5], c["main"], pattern=p),
            mesh("Fist", "box", [0, -0.52, 0.04], [0.4, 0.32, 0.4], c["dark"]),
        ]),
    ])
    leg = lambda s, x: joint(f"Leg{s}", [x * 0.32, -0.1, 0], [
        mesh("Thigh", "box", [0, -0.24, 0], [0.4, 0.48, 0.44], c["steel"]),
        joint("Shin", [0, -0.5, 0], [
            mesh("Greave", "box", [0, -0.22, 0.0], [0.5, 0.54, 0.56], c["main"], pattern=p),
            mesh("Track", "box", [x * 0.27, -0.24, 0], [0.08, 0.48, 0.6], c["dark"]),
            mesh("Foot", "box", [0, -0.5, 0.08], [0.52, 0.14, 0.72], c["dark"]),
        ]),
    ])
    torso = [
        mesh("Pelvis", "box", [0, 0, 0], [0.92, 0.3, 0.56], c["dark"], pattern=p),
        joint("Torso", [0, 0.12, 0], [
            mesh("Chest", "box", [0, 0.46, 0], [1.25, 0.74, 0.74], c["main"], pattern=p, shine=0.3),
            mesh("Grille", "box", [0, 0.36, 0.38], [0.8, 0.3, 0.04], c["steel"], pattern="windows"),
            mesh("Core", "box", [0, 0.66, 0.38], [0.3, 0.12, 0.04], c["glow"], emission=0.9, shadows=False),
            mesh("Exhaust", "cylinder", [0.4, 0.8, -0.34], [0.14, 0.3, 0.14], c["steel"], shine=0.7),
        ]),
        joint("Head", [0, 0.98, 0], [
            mesh("Helmet", "box", [0, 0.12, 0.02], [0.42, 0.26, 0.4], c["steel"], pattern=p),
            mesh("Visor", "box", [0, 0.13, 0.22], [0.34, 0.06, 0.03], c["glow"], emission=1.0, shadows=False),
            mesh("Horn", "cone", [0, 0.32, 0.02], [0.1, 0.16, 0.1], c["trim"]),
        ]),
    ]
    return torso, arm, leg


BUILDS = {"knight": limbs_knight, "racer": limbs_racer, "tank": limbs_tank}


def swing(part, amp, length, phase=0, axis=0):
    rot = lambda a: [a if axis == 0 else 0, a if axis == 1 else 0, a if axis == 2 else 0]
    s = 1 if phase == 0 else -1
    return {"part": part, "keys": [{"t": 0, "rot": rot(s * amp)}, {"t": length / 2, "rot": rot(-s * amp)},
                                   {"t": length, "rot": rot(s * amp)}]}


def pose(part, t_pos=None, keys=None):
    return {"part": part, "keys": keys}


def animator(hip):
    """States the level and the shop play by name. `hip` is the rest height of
    the Body joint; bobbing moves around it."""
    ground = [{"to": "Fall", "when": "Grounded", "is": False, "fade": 0.15},
              {"to": "Fly", "when": "IsFlying", "is": True, "fade": 0.15}]
    B, AL, AR, LL, LR = "Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    FL, FR, SL, SR = AL + "/Forearm", AR + "/Forearm", LL + "/Shin", LR + "/Shin"
    h = hip
    states = [
        {"name": "Idle", "length": 2.4, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, h, 0]}, {"t": 1.2, "pos": [0, h - 0.03, 0]}, {"t": 2.4, "pos": [0, h, 0]}]},
            {"part": AL, "keys": [{"t": 0, "rot": [0, 0, -6]}, {"t": 1.2, "rot": [0, 0, -9]}, {"t": 2.4, "rot": [0, 0, -6]}]},
            {"part": AR, "keys": [{"t": 0, "rot": [0, 0, 6]}, {"t": 1.2, "rot": [0, 0, 9]}, {"t": 2.4, "rot": [0, 0, 6]}]},
            {"part": "Body/Head", "keys": [{"t": 0, "rot": [0, -8, 0]}, {"t": 1.2, "rot": [0, 8, 0]}, {"t": 2.4, "rot": [0, -8, 0]}]}],
         "transitions": [{"to": "Walk", "when": "Moving", "is": True, "fade": 0.15},
                         {"to": "Crouch", "when": "Crouching", "is": True, "fade": 0.15}] + ground},
        {"name": "Walk", "length": 0.8, "tracks": [swing(LL, 30, 0.8), swing(LR, 30, 0.8, 1), swing(AL, 25, 0.8, 1),
                                                   swing(AR, 25, 0.8),
                                                   {"part": B, "keys": [{"t": 0, "pos": [0, h, 0]}, {"t": 0.2, "pos": [0, h + 0.04, 0]},
                                                                        {"t": 0.4, "pos": [0, h, 0]}, {"t": 0.6, "pos": [0, h + 0.04, 0]},
                                                                        {"t": 0.8, "pos": [0, h, 0]}]}],
         "transitions": [{"to": "Idle", "when": "Moving", "is": False, "fade": 0.15},
                         {"to": "Run", "when": "Sprinting", "is": True, "fade": 0.15},
                         {"to": "Crouch", "when": "Crouching", "is": True, "fade": 0.15}] + ground},
        {"name": "Run", "length": 0.5, "tracks": [swing(LL, 50, 0.5), swing(LR, 50, 0.5, 1), swing(AL, 45, 0.5, 1),
                                                  swing(AR, 45, 0.5),
                                                  {"part": B, "keys": [{"t": 0, "pos": [0, h, 0], "rot": [12, 0, 0]},
                                                                       {"t": 0.25, "pos": [0, h + 0.08, 0], "rot": [12, 0, 0]},
                                                                       {"t": 0.5, "pos": [0, h, 0], "rot": [12, 0, 0]}]}],
         "transitions": [{"to": "Walk", "when": "Sprinting", "is": False, "fade": 0.15},
                         {"to": "Idle", "when": "Moving", "is": False, "fade": 0.2}] + ground},
        {"name": "Crouch", "length": 1, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, h - 0.4, 0], "rot": [15, 0, 0]}]},
            {"part": LL, "keys": [{"t": 0, "rot": [-60, 0, 0]}]}, {"part": LR, "keys": [{"t": 0, "rot": [-60, 0, 0]}]},
            {"part": SL, "keys": [{"t": 0, "rot": [80, 0, 0]}]}, {"part": SR, "keys": [{"t": 0, "rot": [80, 0, 0]}]}],
         "transitions": [{"to": "Idle", "when": "Crouching", "is": False, "fade": 0.15}]},
        {"name": "Fall", "length": 0.6, "tracks": [
            {"part": AL, "keys": [{"t": 0, "rot": [-20, 0, -50]}, {"t": 0.3, "rot": [-20, 0, -60]}, {"t": 0.6, "rot": [-20, 0, -50]}]},
            {"part": AR, "keys": [{"t": 0, "rot": [-20, 0, 50]}, {"t": 0.3, "rot": [-20, 0, 60]}, {"t": 0.6, "rot": [-20, 0, 50]}]},
            {"part": LL, "keys": [{"t": 0, "rot": [-25, 0, 0]}]}, {"part": SL, "keys": [{"t": 0, "rot": [40, 0, 0]}]}],
         "transitions": [{"to": "Idle", "when": "Grounded", "is": True, "fade": 0.1},
                         {"to": "Fly", "when": "IsFlying", "is": True, "fade": 0.15}]},
        {"name": "Fly", "length": 1.2, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, h, 0], "rot": [35, 0, 0]}, {"t": 0.6, "pos": [0, h + 0.08, 0], "rot": [35, 0, 0]},
                                 {"t": 1.2, "pos": [0, h, 0], "rot": [35, 0, 0]}]},
            {"part": AL, "keys": [{"t": 0, "rot": [-160, 0, -10]}]}, {"part": AR, "keys": [{"t": 0, "rot": [20, 0, 20]}]},
            {"part": LL, "keys": [{"t": 0, "rot": [10, 0, 0]}]}, {"part": LR, "keys": [{"t": 0, "rot": [-5, 0, 0]}]}],
         "transitions": [{"to": "Fall", "when": "IsFlying", "is": False, "fade": 0.2}]},
        {"name": "Attack", "length": 0.45, "loop": False, "next": "Idle", "fade": 0.1, "tracks": [
            {"part": AR, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 0.12, "rot": [-100, 0, 0]}, {"t": 0.25, "rot": [-80, 0, 0]},
                                  {"t": 0.45, "rot": [0, 0, 0]}]},
            {"part": FR, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 0.12, "rot": [-40, 0, 0]}, {"t": 0.45, "rot": [0, 0, 0]}]},
            {"part": B, "keys": [{"t": 0, "pos": [0, h, 0], "rot": [0, 0, 0]}, {"t": 0.12, "pos": [0, h, 0], "rot": [0, -25, 0]},
                                 {"t": 0.45, "pos": [0, h, 0], "rot": [0, 0, 0]}]}]},
        {"name": "Die", "length": 1.2, "loop": False, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, h, 0], "rot": [0, 0, 0]}, {"t": 0.8, "pos": [0, 0.35, -0.3], "rot": [-85, 0, 0]},
                                 {"t": 1.2, "pos": [0, 0.3, -0.35], "rot": [-90, 0, 0]}]},
            {"part": AL, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 1.2, "rot": [0, 0, -70]}]},
            {"part": AR, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 1.2, "rot": [0, 0, 70]}]}]},
        # The victory of a won level: arms up, a hop, fists pumping.
        {"name": "Victory11", "length": 1.0, "tracks": [
            {"part": B, "keys": [{"t": 0, "pos": [0, h, 0]}, {"t": 0.25, "pos": [0, h + 0.25, 0]}, {"t": 0.5, "pos": [0, h, 0]},
                                 {"t": 1.0, "pos": [0, h, 0]}]},
            {"part": AL, "keys": [{"t": 0, "rot": [0, 0, -150]}, {"t": 0.5, "rot": [0, 0, -170]}, {"t": 1.0, "rot": [0, 0, -150]}]},
            {"part": AR, "keys": [{"t": 0, "rot": [0, 0, 150]}, {"t": 0.5, "rot": [0, 0, 170]}, {"t": 1.0, "rot": [0, 0, 150]}]},
            {"part": FL, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 0.5, "rot": [0, 0, -30]}, {"t": 1.0, "rot": [0, 0, 0]}]},
            {"part": FR, "keys": [{"t": 0, "rot": [0, 0, 0]}, {"t": 0.5, "rot": [0, 0, 30]}, {"t": 1.0, "rot": [0, 0, 0]}]}]},
    ]
    return {"type": "Animator", "defaultState": "Idle", "states": states}


def robot(r):
    torso, arm, leg = BUILDS[r["build"]](r["colors"])
    # The hip joint stands so that the feet touch y = 0.
    hip = {"knight": 1.12, "racer": 1.16, "tank": 1.08}[r["build"]]
    body = joint("Body", [0, hip, 0], torso + [arm("L", -1), arm("R", 1), leg("L", -1), leg("R", 1)])
    s = r["scale"]
    head = body["children"]
    for o in head:
        if o["name"] == "Head":
            head_y = o["position"][1]
    anim = animator(hip)
    anim["states"] += fold_states(hip, head_y) + ability_states(hip)
    stats = dict(r["stats"])
    return {"name": r["name"], "scale": [s, s, s],
            "components": [anim, {"type": "RobotStats", **stats}],
            "children": [body]}


def car_design(r):
    """The car form's measurements and style (vehicles.py), inside its collider box."""
    c = r["colors"]
    style = r["car"]["style"]
    w, hgt, ln = r["car"]["size"]
    if style == "sports":
        return {"w": w, "ln": ln, "colour": c["main"], "clear": 0.3, "low": 0.34, "shoulder": 0.12, "radius": 0.38,
                "cabin": (-0.35, ln * 0.4, hgt - 0.88, 0.86), "shine": 0.85, "extras": [
                    mesh("Stripe", "box", [0, 0.77, 0], [0.4, 0.02, ln * 0.9], c["trim"], shine=0.7, shadows=False),
                    mesh("Scoop", "wedge", [0, 0.82, ln * 0.28], [0.6, 0.1, 0.5], c["dark"], rot=[0, 180, 0]),
                    mesh("Spoiler", "box", [0, 1.18, -ln * 0.45], [w, 0.07, 0.35], c["dark"]),
                    mesh("StrutL", "box", [-w * 0.3, 0.98, -ln * 0.45], [0.07, 0.36, 0.2], c["dark"]),
                    mesh("StrutR", "box", [w * 0.3, 0.98, -ln * 0.45], [0.07, 0.36, 0.2], c["dark"])]}
    if style == "racer":
        return {"w": w, "ln": ln, "colour": c["main"], "clear": 0.24, "low": 0.28, "shoulder": 0.1, "radius": 0.34,
                "cabin": (-0.45, ln * 0.3, hgt - 0.74, 0.72), "shine": 0.9, "extras": [
                    mesh("FinL", "wedge", [-w * 0.38, 0.86, -ln * 0.4], [0.08, 0.5, 0.8], c["trim"]),
                    mesh("FinR", "wedge", [w * 0.38, 0.86, -ln * 0.4], [0.08, 0.5, 0.8], c["trim"]),
                    mesh("Wing", "box", [0, 1.12, -ln * 0.44], [w * 0.95, 0.05, 0.4], c["trim"]),
                    mesh("Splitter", "box", [0, 0.2, ln / 2 + 0.08], [w * 0.9, 0.04, 0.2], c["trim"])]}
    return {"w": w, "ln": ln, "colour": c["main"], "clear": 0.5, "low": 0.58, "shoulder": 0.14, "radius": 0.5,
            "tyre": 0.42, "axle": 0.3, "pattern": "panels", "shine": 0.3,
            "cabin": (ln * 0.16, ln * 0.3, hgt - 1.3, 0.92), "extras": [
                mesh("Bed", "box", [0, 1.26, -ln * 0.28], [w * 0.9, 0.06, ln * 0.36], c["dark"]),
                mesh("BedL", "box", [-w * 0.45, 1.42, -ln * 0.28], [0.1, 0.3, ln * 0.36], c["main"], pattern="panels"),
                mesh("BedR", "box", [w * 0.45, 1.42, -ln * 0.28], [0.1, 0.3, ln * 0.36], c["main"], pattern="panels"),
                mesh("Bull", "box", [0, 0.75, ln / 2 + 0.14], [w * 0.8, 0.3, 0.08], c["steel"], shine=0.7),
                mesh("RoofLamps", "box", [0, hgt + 0.06, ln * 0.22], [w * 0.6, 0.1, 0.16], c["trim"], emission=0.7)]}


def car(r):
    design = car_design(r)
    return {"name": r["name"] + "Car", "components": [vehicles.wheels_component(design)],
            "children": vehicles.car(design)}


def outputs():
    """The templates this module writes, by path under assets/, with their builders."""
    out = []
    for r in ROBOTS:
        out.append((f"prefabs/robots/{r['name']}.json", lambda r=r: robot(r)))
        out.append((f"prefabs/robots/{r['name']}Car.json", lambda r=r: car(r)))
    return out
