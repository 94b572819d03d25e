"""The robots' fold into their car shape and the unfold back: the animation
states "transform_down" and "transform_up" of every robot template
(tools/scenes/robots.py places them in each robot's animator).

The fold is a real change of shape, not a cut: the robot crouches, pitches
forward until its back is a car's roof, stretches and flattens into a car's
proportions, swings its arms out along its flanks as fenders, folds its legs
back into a tail and draws its head into the chest. The level shows the car
form 1 s after the fold starts, standing where the folded robot lies."""


def key(t, pos=None, rot=None, scale=None):
    k = {"t": round(t, 3)}
    if pos is not None:
        k["pos"] = [round(v, 3) for v in pos]
    if rot is not None:
        k["rot"] = rot
    if scale is not None:
        k["scale"] = scale
    return k


def folded_pose(hip, head_y):
    """Each moving part's pose in car shape, and at rest; by part path."""
    return {
        # The body lies pitched forward, low, a little ahead of the feet, stretched
        # along its length (local y, now pointing forward) and flattened.
        "Body": ({"pos": [0, hip * 0.48, 0.55], "rot": [88, 0, 0], "scale": [1.35, 1.45, 0.7]},
                 {"pos": [0, hip, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]}),
        "Body/Head": ({"pos": [0, head_y - 0.45, 0.05], "rot": [-70, 0, 0], "scale": [0.8, 0.45, 0.8]},
                      {"pos": [0, head_y, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]}),
        # Arms swing out and lie along the flanks; forearms straighten back.
        "Body/ArmL": ({"rot": [-12, 0, -28]}, {"rot": [0, 0, 0]}),
        "Body/ArmR": ({"rot": [-12, 0, 28]}, {"rot": [0, 0, 0]}),
        "Body/ArmL/Forearm": ({"rot": [0, 0, 18]}, {"rot": [0, 0, 0]}),
        "Body/ArmR/Forearm": ({"rot": [0, 0, -18]}, {"rot": [0, 0, 0]}),
        # Legs fold back into the tail, shins tucked so the wheels face out.
        "Body/LegL": ({"rot": [10, 0, -10]}, {"rot": [0, 0, 0]}),
        "Body/LegR": ({"rot": [10, 0, 10]}, {"rot": [0, 0, 0]}),
        "Body/LegL/Shin": ({"rot": [-25, 0, 0]}, {"rot": [0, 0, 0]}),
        "Body/LegR/Shin": ({"rot": [-25, 0, 0]}, {"rot": [0, 0, 0]}),
    }


# The middle of the fold: a crouch with the arms drawn in, before the pitch.
CROUCH = {
    "Body": lambda hip: {"pos": [0, hip * 0.72, 0.1], "rot": [28, 0, 0], "scale": [1.1, 1.1, 0.9]},
    "Body/Head": lambda head_y: {"pos": [0, head_y - 0.2, 0], "rot": [-20, 0, 0], "scale": [0.9, 0.8, 0.9]},
    "Body/ArmL": lambda _: {"rot": [-70, 0, -12]},
    "Body/ArmR": lambda _: {"rot": [-70, 0, 12]},
    "Body/ArmL/Forearm": lambda _: {"rot": [-60, 0, 0]},
    "Body/ArmR/Forearm": lambda _: {"rot": [-60, 0, 0]},
    "Body/LegL": lambda _: {"rot": [-55, 0, 0]},
    "Body/LegR": lambda _: {"rot": [-55, 0, 0]},
    "Body/LegL/Shin": lambda _: {"rot": [75, 0, 0]},
    "Body/LegR/Shin": lambda _: {"rot": [75, 0, 0]},
}


def fold_states(hip, head_y):
    """[transform_down, transform_up] for a robot whose Body joint rests at
    `hip` and whose head joint at `head_y` above it."""
    poses = folded_pose(hip, head_y)
    down_tracks, up_tracks = [], []
    for part, (folded, rest) in poses.items():
        arg = head_y if part == "Body/Head" else hip
        mid = CROUCH[part](arg)
        # Down: rest, crouch at 0.4 s, folded at 0.9 s (held until the car shows at 1 s).
        down_tracks.append({"part": part, "keys": [key(0, **rest), key(0.4, **mid), key(0.9, **folded)]})
        # Up: the same road back, quicker: the robot is in play at once.
        up_tracks.append({"part": part, "keys": [key(0, **folded), key(0.3, **mid), key(0.7, **rest)]})
    down = {"name": "transform_down", "length": 0.9, "loop": False, "tracks": down_tracks}
    up = {"name": "transform_up", "length": 0.7, "loop": False, "next": "Idle", "fade": 0.1, "tracks": up_tracks}
    return [down, up]


def ability_states(hip):
    """The powers' and the car grab's animation states, played by name:
    "SpecialAttackPower" (both fists raised, then slammed into the road at
    0.5 s, when the smash lands), "KB_Projectile_3" (a wind-up and a push
    forward with both palms at 0.3 s, when the ball leaves) and
    "Giant2HandGrab" (a squat, both hands under the car at 1.25 s, the lift
    over the head, held until the throw and the follow-through at 2.25 s)."""
    B, AL, AR, LL, LR = "Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    FL, FR, SL, SR = AL + "/Forearm", AR + "/Forearm", LL + "/Shin", LR + "/Shin"
    h = hip
    smash = {"name": "SpecialAttackPower", "length": 1.1, "loop": False, "next": "Idle", "fade": 0.15, "tracks": [
        {"part": B, "keys": [key(0, pos=[0, h, 0], rot=[0, 0, 0]), key(0.3, pos=[0, h + 0.35, 0], rot=[-12, 0, 0]),
                             key(0.5, pos=[0, h * 0.7, 0.1], rot=[30, 0, 0]), key(0.8, pos=[0, h * 0.72, 0.1], rot=[28, 0, 0]),
                             key(1.1, pos=[0, h, 0], rot=[0, 0, 0])]},
        {"part": AL, "keys": [key(0, rot=[0, 0, 0]), key(0.3, rot=[-170, 0, -15]), key(0.5, rot=[-40, 0, -10]),
                              key(1.1, rot=[0, 0, 0])]},
        {"part": AR, "keys": [key(0, rot=[0, 0, 0]), key(0.3, rot=[-170, 0, 15]), key(0.5, rot=[-40, 0, 10]),
                              key(1.1, rot=[0, 0, 0])]},
        {"part": LL, "keys": [key(0, rot=[0, 0, 0]), key(0.5, rot=[-50, 0, -10]), key(1.1, rot=[0, 0, 0])]},
        {"part": LR, "keys": [key(0, rot=[0, 0, 0]), key(0.5, rot=[-50, 0, 10]), key(1.1, rot=[0, 0, 0])]},
        {"part": SL, "keys": [key(0, rot=[0, 0, 0]), key(0.5, rot=[70, 0, 0]), key(1.1, rot=[0, 0, 0])]},
        {"part": SR, "keys": [key(0, rot=[0, 0, 0]), key(0.5, rot=[70, 0, 0]), key(1.1, rot=[0, 0, 0])]}]}
    throw = {"name": "KB_Projectile_3", "length": 0.8, "loop": False, "next": "Idle", "fade": 0.15, "tracks": [
        {"part": B, "keys": [key(0, pos=[0, h, 0], rot=[0, 0, 0]), key(0.2, pos=[0, h, -0.1], rot=[0, 30, 0]),
                             key(0.3, pos=[0, h, 0.1], rot=[8, -10, 0]), key(0.8, pos=[0, h, 0], rot=[0, 0, 0])]},
        {"part": AL, "keys": [key(0, rot=[0, 0, 0]), key(0.2, rot=[-60, 0, -40]), key(0.3, rot=[-90, 0, 5]),
                              key(0.6, rot=[-90, 0, 5]), key(0.8, rot=[0, 0, 0])]},
        {"part": AR, "keys": [key(0, rot=[0, 0, 0]), key(0.2, rot=[-60, 0, 40]), key(0.3, rot=[-90, 0, -5]),
                              key(0.6, rot=[-90, 0, -5]), key(0.8, rot=[0, 0, 0])]},
        {"part": FL, "keys": [key(0, rot=[0, 0, 0]), key(0.2, rot=[-70, 0, 0]), key(0.3, rot=[0, 0, 0])]},
        {"part": FR, "keys": [key(0, rot=[0, 0, 0]), key(0.2, rot=[-70, 0, 0]), key(0.3, rot=[0, 0, 0])]}]}
    lift = [-175, 0, -12]
    grab = {"name": "Giant2HandGrab", "length": 2.7, "loop": False, "next": "Idle", "fade": 0.2, "tracks": [
        {"part": B, "keys": [key(0, pos=[0, h, 0], rot=[0, 0, 0]), key(0.6, pos=[0, h * 0.6, 0.1], rot=[35, 0, 0]),
                             key(1.25, pos=[0, h * 0.62, 0.1], rot=[30, 0, 0]), key(1.6, pos=[0, h, 0], rot=[-8, 0, 0]),
                             key(2.1, pos=[0, h, 0], rot=[-15, 0, 0]), key(2.3, pos=[0, h, 0.05], rot=[20, 0, 0]),
                             key(2.7, pos=[0, h, 0], rot=[0, 0, 0])]},
        {"part": AL, "keys": [key(0, rot=[0, 0, 0]), key(0.6, rot=[-70, 0, -25]), key(1.25, rot=[-80, 0, -20]),
                              key(1.6, rot=lift), key(2.1, rot=[-185, 0, -12]), key(2.3, rot=[-80, 0, -10]),
                              key(2.7, rot=[0, 0, 0])]},
        {"part": AR, "keys": [key(0, rot=[0, 0, 0]), key(0.6, rot=[-70, 0, 25]), key(1.25, rot=[-80, 0, 20]),
                              key(1.6, rot=[lift[0], 0, 12]), key(2.1, rot=[-185, 0, 12]), key(2.3, rot=[-80, 0, 10]),
                              key(2.7, rot=[0, 0, 0])]},
        {"part": LL, "keys": [key(0, rot=[0, 0, 0]), key(0.6, rot=[-55, 0, -12]), key(1.25, rot=[-50, 0, -12]),
                              key(1.6, rot=[0, 0, -6]), key(2.7, rot=[0, 0, 0])]},
        {"part": LR, "keys": [key(0, rot=[0, 0, 0]), key(0.6, rot=[-55, 0, 12]), key(1.25, rot=[-50, 0, 12]),
                              key(1.6, rot=[0, 0, 6]), key(2.7, rot=[0, 0, 0])]},
        {"part": SL, "keys": [key(0, rot=[0, 0, 0]), key(0.6, rot=[75, 0, 0]), key(1.25, rot=[70, 0, 0]),
                              key(1.6, rot=[0, 0, 0])]},
        {"part": SR, "keys": [key(0, rot=[0, 0, 0]), key(0.6, rot=[75, 0, 0]), key(1.25, rot=[70, 0, 0]),
                              key(1.6, rot=[0, 0, 0])]}]}
    return [smash, throw, grab]
