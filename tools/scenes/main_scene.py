"""MainScene: the level scene. The city with its colliders, the three robots of
the shop (in the shop's order) with their car forms, the level content
objects (templates from levels.py), the follow cameras, the sounds and the
in-level interface with the level controller."""
import math

from . import city, phone
from .common import (BLUE, DIM, FULL, GOLD, GREEN, GREY, NAVY, ORANGE, RED, STORE_PAGE, WHITE, at, call, canvas, confirm_dialog,
                     label, mark, panel, rect, ui)
from .levels import LEVEL_COUNT
from .hero_ui import (hero_abilities, hero_minimap, hero_ability_buttons, hero_anchors, hero_flight_fields, hero_hud, hero_level_props,
                      hero_world)
from .robots import ROBOTS
from .pad import BACK, LEVEL_HINTS, pad_shortcuts
from .story_ui import with_story

M = "/Canvas"
LC = f"{M}.LevelController"
TC = f"{M}.transform_control"
DARK = [0.05, 0.07, 0.12, 0.82]
CITY_EDGE = 124


# ------------------------------------------------------------------ world

def city_colliders():
    """The City template is what every screen shows; the level needs it solid.
    One collider object for each thing that stands in it (towers, kerbs, the
    plaza and lawns, tree trunks, parked cars), placed where the template puts
    it, plus the ground and walls round the edge."""
    solid = []

    def place(o, parent_pos, parent_yaw):
        pos = o.get("position", [0, 0, 0])
        yaw = parent_yaw
        c, sn = math.cos(math.radians(parent_yaw)), math.sin(math.radians(parent_yaw))
        world = [parent_pos[0] + c * pos[0] + sn * pos[2], parent_pos[1] + pos[1], parent_pos[2] - sn * pos[0] + c * pos[2]]
        rot = o.get("rotation", [0, 0, 0])
        yaw += rot[1]
        name = o.get("name", "")
        comps = o.get("components", [])
        shape = comps[0].get("shape") if comps and comps[0]["type"] == "MeshRenderer" else None
        stands = (shape == "box" and (name.startswith("Tower") or name in ("Sidewalk", "Plaza", "Lawn", "Body"))) or \
                 (shape == "cylinder" and name == "Trunk")
        if stands and rot[0] == 0 and rot[2] == 0:
            # A trunk stops walkers but not the camera, which shows the hero through the tree.
            box = {"type": "BoxCollider"} if name != "Trunk" else {"type": "BoxCollider", "blocksCamera": False}
            solid.append({"name": f"Solid{len(solid)}", "position": [round(v, 3) for v in world],
                          "rotation": [0, round(yaw % 360, 3), 0], "scale": o.get("scale", [1, 1, 1]),
                          "components": [box]})
        for ch in o.get("children", []):
            place(ch, world, yaw)

    for o in city.template()["children"]:
        place(o, [0, 0, 0], 0)
    ground = {"name": "Ground", "position": [0, -0.5, 0],
              "components": [{"type": "BoxCollider", "size": [2 * CITY_EDGE + 20, 1, 2 * CITY_EDGE + 20]}]}
    walls = []
    for k, (x, z, sx, sz) in enumerate([(CITY_EDGE, 0, 1, 2 * CITY_EDGE), (-CITY_EDGE, 0, 1, 2 * CITY_EDGE),
                                        (0, CITY_EDGE, 2 * CITY_EDGE, 1), (0, -CITY_EDGE, 2 * CITY_EDGE, 1)]):
        # Unseen: the city goes on beyond them (the City template's skyline).
        walls.append({"name": f"Edge{k}", "position": [x, 1.5, z],
                      "components": [{"type": "BoxCollider", "size": [sx, 3, sz]}]})
    return [{"template": "City"}, {"name": "CitySolids", "children": [ground] + walls + solid}]


def hero(r):
    cap = r["capsule"]
    s = r["stats"]
    return {"name": r["name"], "tag": "Player", "active": False, "position": [0, 0.1, 0], "components": [
        {"type": "Rigidbody", "mass": 80, "freezeRotation": True, "friction": 0},
        {"type": "CapsuleCollider", "radius": cap["radius"], "height": cap["height"], "center": [0, cap["height"] / 2, 0]},
        {"type": "HeroCharacter", "camera": "/HeroCamera", "maxHealth": s["health"], "health": s["health"],
         "attackDamage": s["damage"], "sprintSpeed": s["sprint"],
         # A full bar boosts for 6 s, long enough to cross a block; back full within 6 s of walking.
         "staminaDrain": 16, "staminaRecovery": 20, "recoveryDelay": 5, "recoveryRate": 2,
         "attackRange": round(2.2 * r["scale"], 2), "attackAngle": 120, **hero_flight_fields()},
        {"type": "Pk_Bonus", "BonusImage": f"{M}/HUD/BonusImage"}],
        "children": [
            {"template": f"robots/{r['name']}", "name": "Model"},
            {"name": "MapMarker", "tag": "follow"},
            # Where the car form stands after the fold: just ahead of the robot.
            {"name": "CarAnchor", "tag": "car_position", "position": [0, 0.2, 1.0]}] + hero_anchors(r)}


def car_form(r):
    w, h, ln = r["car"]["size"]
    return {"name": r["name"] + "Car", "tag": "HeroCar", "active": False, "components": [
        {"type": "Rigidbody", "mass": 1200, "friction": 0.1, "drag": 0.05, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [w, h, ln], "center": [0, h / 2 + 0.1, 0]},
        {"type": "CarController", "driven": True, "maxSpeed": r["car"]["maxSpeed"],
         "acceleration": r["car"]["acceleration"]},
        # The engine starts when the car appears out of the fold and revs with its speed.
        {"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.45, "pitch": 0.8},
        {"type": "EngineSound"}],
        "children": [{"template": f"robots/{r['name']}Car", "name": "Model"},
                     # The minimap follows the car form too.
                     {"name": "MapMarker", "tag": "follow"}]}


# The city's own traffic drives round the play area's outer streets, the
# north and east ones by the edge, keeping to the right: scenery only.
AMBIENT_LOOP = [[121.8, 0, -112], [121.8, 0, 121.8], [-112, 0, 121.8], [-112, 0, 118.2], [118.2, 0, 118.2],
                [118.2, 0, -112]]


def ambient_traffic(cars=6):
    from .world_props import AMBIENT_COLOURS
    length = sum(math.dist(a, b) for a, b in zip(AMBIENT_LOOP, AMBIENT_LOOP[1:] + AMBIENT_LOOP[:1]))
    return {"name": "Life", "children": [
        {"template": f"world/AmbientCar{k % len(AMBIENT_COLOURS)}", "name": f"AmbientCar{k + 1}",
         "set": {"": {"AmbientDriver": {"route": AMBIENT_LOOP, "speed": 8 + k % 3, "offset": round(k * length / cars, 1)}}}}
        for k in range(cars)]}


# Passers-by walk the pavement round every block, two to a block going
# opposite ways: close along the shop fronts, clear of the lamps, the kerb a
# step to the side (where they step aside for the hero). Scenery only.
PAVEMENT_LINE = 17.45   # metres from a block's middle (the towers' fronts reach 17.0, the kerb is at 18; a step aside is 0.4)
PAVEMENT_TOP = 0.3


def people(per_block=2):
    from .city import N, PITCH
    from .people import OUTFITS
    kids = []
    for bx in range(-N, N + 1):
        for bz in range(-N, N + 1):
            cx, cz, d = bx * PITCH, bz * PITCH, PAVEMENT_LINE
            ring = [[cx - d, PAVEMENT_TOP, cz - d], [cx + d, PAVEMENT_TOP, cz - d], [cx + d, PAVEMENT_TOP, cz + d],
                    [cx - d, PAVEMENT_TOP, cz + d]]
            for j in range(per_block):
                k = len(kids)
                route = ring if j % 2 == 0 else ring[::-1]
                kids.append({"template": f"world/Person{(k * 3) % len(OUTFITS)}", "name": f"Person{k + 1}",
                             "set": {"": {"AmbientWalker": {"route": route, "speed": round(1.1 + 0.1 * (k % 5), 2),
                                                            "offset": round((37 * k + 23 * j) % 139, 1)}}}})
    return {"name": "People", "children": kids}


def world():
    return [
        {"name": "World", "components": [{"type": "RenderSettings", "skyTop": [0.25, 0.5, 0.9, 1],
                                            "skyHorizon": [0.78, 0.86, 0.96, 1], "ambient": [0.5, 0.54, 0.64, 1],
                                            "groundAmbient": [0.32, 0.3, 0.26, 1], "fog": True,
                                            "fogColor": [0.76, 0.84, 0.94, 1], "fogStart": 70, "fogEnd": 280}]},
        {"name": "Sun", "rotation": [50, -35, 0],
         "components": [{"type": "DirectionalLight", "color": [1, 0.95, 0.85, 1], "intensity": 1.05,
                         "shadows": True, "shadowDistance": 50}]},
        mark({"name": "HeroCamera", "position": [0, 6, -10], "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 400},
            {"type": "FollowCamera", "targetTag": "Player", "distance": 9, "height": 4.2, "lookHeight": 2.0,
             "smoothing": 8, "followHeading": False}]}, path=True),
        {"name": "CarCamera", "active": False, "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 400},
            {"type": "FollowCamera", "targetTag": "HeroCar", "distance": 10, "height": 4, "lookHeight": 1.2,
             "smoothing": 6}]},
        {"name": "MinimapCamera", "components": [{"type": "Minimap", "followTag": "follow", "height": 80}]},
        ambient_traffic(),
        people(),
        # The pool of the level's effects (dust, sparks, the projectile's trail, wreck smoke) and its budget.
        {"name": "Effects", "components": [{"type": "ParticleField", "capacity": 160, "perFrame": 40}]},
    ] + city_colliders() + [
        {"name": "Players", "children": [hero(r) for r in ROBOTS]},
        {"name": "Cars", "children": [car_form(r) for r in ROBOTS]},
        {"name": "Levels", "children": [{"template": f"levels/Level{n}", "name": f"Level{n}", "active": False,
                                         "children": hero_level_props(n)} for n in range(1, LEVEL_COUNT + 1)]},
        {"name": "BattleMusic", "tag": "sound11", "components": [
            {"type": "AudioSource", "clip": "fight", "loop": True, "playOnAwake": True, "volume": 1.0},
            {"type": "LevelMusic"}]},
        {"name": "WinSound", "components": [{"type": "AudioSource", "clip": "win"}]},
        {"name": "FailSound", "components": [{"type": "AudioSource", "clip": "fail"}]},
        {"name": "CoinSound", "components": [{"type": "AudioSource", "clip": "coin"}]},
        {"name": "TransformSound", "components": [{"type": "AudioSource", "clip": "transform"}]},
    ] + hero_world()


# ------------------------------------------------------------------ interface

def icon(name, sprite, r, color=WHITE):
    return ui(name, [r, {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False}])


def round_button(name, spot, sprite, color, binding=None, virtual=None, text=None, tag=None, active=True, icon_turn=0,
                 **marks):
    """A round control on its phone spot (phone.py): disc, ring, icon and label."""
    comps = [phone.place(spot), {"type": "Image", "sprite": "circle", "color": color}]
    if binding:
        comps.append({"type": "Button", "onClick": [binding]})
    if virtual:
        comps.append({"type": "VirtualButton", "inputName": virtual})
    kids = [ui("Ring", [FULL, {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.55], "raycastTarget": False}])]
    size = spot[1][0]
    side = phone.icon_side(spot)
    icon_rect = at((0.5, 0.5), (0, 8 if text else 0), (side, side))
    if icon_turn:
        icon_rect["rotation"] = icon_turn
    kids.append(icon("Icon", sprite, icon_rect))
    if text:
        kids.append(label("Label", text, 27, at((0.5, 0), (0, 22), (size, 26))))
    return ui(name, comps, kids, active=active, tag=tag, spot=spot, **marks)


def text_button(name, r, text, color, binding, sprite_icon=None, size=32, **marks):
    kids = []
    if sprite_icon:
        h = r["sizeDelta"][1]
        kids.append(icon("Icon", sprite_icon, at((0, 0.5), (h * 0.55, 0), (h * 0.5, h * 0.5))))
        kids.append(label("Label", text, size, rect((0, 0), (1, 1), (h * 0.25, 0), (-h * 0.5, 0))))
    else:
        kids.append(label("Label", text, size))
    return ui(name, [r, {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": color},
                     {"type": "Button", "onClick": [binding]}], kids, **marks)


def profile(k, r):
    c = r["colors"]["main"]
    return ui(f"Profile{k}", [at((0, 0.5), (44, 0), (72, 72)), {"type": "Image", "sprite": "circle", "color": c}], [
        icon("Icon", "robot", at((0.5, 0.5), (0, 0), (46, 46))),
        label("Name", r["title"], 27, at((0, 0.5), (140, 22), (140, 30)), WHITE, "middleLeft"),
    ], active=False)


def hud():
    status = ui("Status", [at((0, 1), (20, -18), (420, 96), pivot=(0, 1)), panel(DARK)],
                [profile(k, r) for k, r in enumerate(ROBOTS)] + [
        icon("Heart", "heart", at((0, 0), (100, 26), (30, 30)), [1, 0.35, 0.35, 1]),
        # The bar's backdrop and the bar itself: the controller switches both.
        ui("HealthBack", [at((0, 0), (262, 26), (280, 24)),
                          {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": [0.18, 0.2, 0.26, 1],
                           "raycastTarget": False}]),
        ui("HealthBar", [at((0, 0), (262, 26), (272, 16)),
                         {"type": "Image", "color": [0.3, 0.92, 0.45, 1], "imageType": "filled",
                          "fillMethod": "horizontal", "fillAmount": 1, "raycastTarget": False}]),
    ])
    timer = ui("TimerPanel", [at((0.5, 1), (0, -18), (220, 64), pivot=(0.5, 1)),
                              {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": DARK}], [
        icon("Clock", "clock", at((0, 0.5), (36, 0), (36, 36)), [0.8, 0.9, 1, 1]),
        label("Timer", "00:00", 38, rect((0, 0), (1, 1), (18, 0), (-44, 0)), WHITE),
    ])
    kills = ui("KillPanel", [at((0.5, 1), (0, -88), (150, 44), pivot=(0.5, 1)),
                             {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": DARK}], [
        icon("Fist", "fist", at((0, 0.5), (28, 0), (26, 26)), [1, 0.5, 0.4, 1]),
        label("Kills", "0 / 0", 27, rect((0, 0), (1, 1), (14, 0), (-36, 0)), WHITE),
    ])
    # The key line under the kills (key levels only): what is left of the
    # objective. It pops in each time it appears.
    pop = {"type": "Animator", "defaultState": "Pop", "states": [
        {"name": "Pop", "length": 0.45, "loop": False, "tracks": [
            {"part": "Pill", "keys": [{"t": 0, "scale": 0.4}, {"t": 0.2, "scale": 1.18}, {"t": 0.45, "scale": 1}]}]}]}
    key_hint = ui("KeyHint", [at((0.5, 1), (0, -140), (250, 50), pivot=(0.5, 1)), pop], [
        ui("Pill", [FULL, {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": [0.35, 0.24, 0.02, 0.9],
                           "raycastTarget": False}], [
            icon("Key", "key", at((0, 0.5), (32, 0), (32, 32)), GOLD),
            label("Text", "找到钥匙！", 28, rect((0, 0), (1, 1), (22, 0), (-50, 0)), [1, 0.92, 0.6, 1])])], active=False)
    # The pause button in the corner keeps clear of a camera cut-out at the screen's end.
    coins = ui("CoinPanel", [at((1, 1), (-134, -18), (220, 64), pivot=(1, 1)),
                             {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": DARK}], [
        icon("Coin", "coin", at((0, 0.5), (34, 0), (42, 42))),
        label("Score", "0", 34, rect((0, 0), (1, 1), (22, 0), (-52, 0)), GOLD),
    ])
    pause = ui("PauseButton", [at((1, 1), (-92, -50), (68, 68)), {"type": "Image", "sprite": "circle", "color": DARK},
                               {"type": "Button", "onClick": [call(M, "LevelController.pause")]}], [
        icon("Icon", "pause", at((0.5, 0.5), (0, 0), (32, 32)))], active=False, pad=("Start", BACK))
    # The minimap: a drawn plan of the streets that moves under the hero, with the enemies on it.
    minimap = hero_minimap()
    # The coin pop: a row of its own below the key line, so the two read at once
    # (the kill target is often met while coins are being picked up).
    bonus = ui("BonusImage", [at((0.5, 1), (0, -210), (260, 80), pivot=(0.5, 1)),
                              {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": [0.1, 0.08, 0.02, 0.8],
                               "raycastTarget": False}], [
        icon("Coin", "coin", at((0, 0.5), (46, 0), (52, 52))),
        label("Text", "+100 金币", 36, rect((0, 0), (1, 1), (30, 0), (-60, 0)), GOLD),
    ], active=False)
    # The health bars over the enemies in a fight: first, so the HUD's panels lie over them.
    bars = ui("EnemyBars", [FULL, {"type": "EnemyHealthBars"}])
    return ui("HUD", [FULL], [bars, status, timer, kills, key_hint, coins, pause, minimap, bonus])


def pedal_tag(text):
    """A pedal's name under it, on a dark pill: it stands on the road and the
    pavement, and white letters alone get lost on the white markings."""
    return ui("Tag", [at((0.5, 0), (0, -20), (76, 32)),
                      {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": DARK, "raycastTarget": False}],
              [label("Label", text, 27, FULL)])


def controls():
    """The on-screen controls: the robot's stick and buttons, the to-car button and the driving controls,
    each on its phone spot (phone.py). The sticks, jump (A), boost (LeftShoulder), attack (X), the car's
    pedals (triggers) and flight read the pad directly; the tap-only buttons carry their pad buttons.
    Start and the back key pause; on the pause panel A, B, Start and the back key resume, and quitting
    asks first."""
    # Each stick is one image and the knob another: switching the tagged
    # images off leaves nothing of them on screen.
    stick = ui("MoveStick", [at((0, 0), (170, 170), (230, 230)), {"type": "Image", "sprite": "ring",
                                                                    "color": [1, 1, 1, 0.5]},
                             # Pushed past its rim, the stick sprints.
                             {"type": "VirtualJoystick", "knob": "Knob", "radius": 80, "rimInput": "Boost"}], [
        ui("Knob", [at((0.5, 0.5), (0, 0), (100, 100)), {"type": "Image", "sprite": "circle", "color": [1, 1, 1, 0.8],
                                                          "raycastTarget": False}], tag="joy1"),
    ], tag="joy2", path=True)
    # The sticks stay active objects in every form: the transformation and the
    # level switch their images (found by tag "joy1" … "joy3") off and on.
    sticks = ui("Sticks", [FULL], [
        stick,
        # By a parked car it gives way to the lift, while a car is held to the throw.
        ui("AttackButton", [phone.place(phone.STRIKE),
                            {"type": "Image", "sprite": "button_attack", "color": WHITE},
                            {"type": "VirtualButton", "inputName": "Attack"},
                            {"type": "GiveWay", "to": [f"{M}/Controls/RobotControls/PickButton",
                                                       f"{M}/Controls/RobotControls/ThrowButton"]}],
           tag="joy3", spot=phone.STRIKE),
    ])
    # The robot form's controls; the ground-only ones inside are hidden while it is in the air.
    ground = ui("GroundControls", [FULL], [
        round_button("JumpButton", phone.JUMP, "arrow_right", [0.2, 0.55, 1, 0.85],
                     virtual="Jump", text="跳跃", icon_turn=90),
        round_button("BoostButton", phone.BOOST, "boost", [0.25, 0.75, 0.45, 0.85],
                     virtual="Boost", text="冲刺", active=False),
    ])
    robot = ui("RobotControls", [FULL], [ground] + hero_ability_buttons())
    car_btn = round_button("CarButton", phone.CAR, "car", [0.98, 0.62, 0.12, 0.92],
                           binding=call(M, "transform_control.transfor_car"), text="变车", active=False, pad="Y")
    # It shares its spot with the climb button (in flight), and steps aside
    # while a car is held (the robot cannot fold with a car over its head).
    car_btn["components"].append({"type": "GiveWay", "to": [f"{M}/Controls/RobotControls/ThrowButton",
                                                            f"{M}/Controls/RobotControls/FlyUp"]})
    wheel = ui("SteeringWheel", [at((0, 0), (170, 160), (220, 220)),
                                 {"type": "Image", "sprite": "wheel", "color": [0.92, 0.94, 1, 0.85]},
                                 {"type": "VirtualJoystick", "radius": 90, "verticalAxis": "WheelY"}], path=True)
    race = ui("Accelerator", [phone.place(phone.ACCELERATOR),
                              {"type": "Image", "sprite": "pedal", "color": [0.3, 0.85, 0.45, 0.92]},
                              {"type": "VirtualButton", "inputName": "Accelerate"}],
              [pedal_tag("油门")], spot=phone.ACCELERATOR)
    brake = ui("Brake", [phone.place(phone.BRAKE),
                         {"type": "Image", "sprite": "pedal", "color": [0.95, 0.3, 0.25, 0.92]},
                         {"type": "VirtualButton", "inputName": "Brake"}],
               [pedal_tag("刹车")], spot=phone.BRAKE)
    robot_btn = round_button("RobotButton", phone.ROBOT, "robot", [0.3, 0.6, 1, 0.92],
                             binding=call(M, "transform_control.transfor_Hero"), text="机甲", pad="Y")
    car = ui("CarControls", [FULL], [wheel, race, brake, robot_btn], active=False)
    return ui("Controls", [FULL], [sticks, robot, car_btn, car], active=False)


def dialog(name, title, title_color, body, buttons, size=(660, 420), active=False):
    """A panel over the level: a shade, the box, its header; listed in ScenePaths.h."""
    return ui(name, [FULL, {"type": "Image", "color": DIM}], [
        ui("Box", [at((0.5, 0.5), (0, 0), size), panel([0.07, 0.1, 0.18, 0.95])], [
            ui("Header", [rect((0, 1), (1, 1), (0, 0), (0, 96), pivot=(0.5, 1)),
                          {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": title_color,
                           "raycastTarget": False}], [label("Title", title, 48, FULL, WHITE)]),
        ] + body + buttons),
    ], active=active, path=True)


def instruction_panel():
    body = [
        # The mission statement is typed here by the level's story.
        ui("Statement", [rect((0, 0), (1, 1), (0, 32), (-80, -360)),
                         {"type": "Text", "text": "", "fontSize": 28, "color": [0.9, 0.93, 1, 1],
                          "alignment": "upperLeft", "raycastTarget": False}]),
        label("Level", "第 1 关", 30, at((0.5, 1), (0, -125), (300, 40)), GOLD),
        ui("Goals", [at((0.5, 0), (0, 160), (600, 100)), panel([0.02, 0.03, 0.06, 0.55])], [
            icon("Fist", "fist", at((0, 0.5), (40, 24), (34, 34)), [1, 0.5, 0.4, 1]),
            label("Kill", "消灭敌人", 28, rect((0, 0.5), (1, 1), (50, 0), (-100, 0)), WHITE, "middleLeft"),
            icon("Clock", "clock", at((0, 0.5), (40, -24), (34, 34)), [0.7, 0.85, 1, 1]),
            label("Time", "任务时间", 28, rect((0, 0), (1, 0.5), (50, 0), (-100, 0)), WHITE, "middleLeft"),
        ]),
    ]
    # The way back before the level starts (the pause button comes with Continue)
    # beside it, the pair centred under the goals.
    buttons = [text_button("Continue", at((0.5, 0), (110, 60), (280, 80)), "继续", ORANGE,
                           call(M, "LevelController.Continue"), "play", 36, pad="A", path="InstructionContinue"),
               text_button("Home", at((0.5, 0), (-150, 60), (200, 72)), "主页", GREY, call(M, "LevelController.home"), "home", 30,
                           pad=("B", BACK), path="InstructionHome")]
    return dialog("InstructionPanel", "任务简报", [0.16, 0.38, 0.8, 1], body, buttons, size=(720, 470), active=True)


def pause_panel():
    b = [text_button("Resume", at((0.5, 0.5), (0, 45), (400, 74)), "继续游戏", GREEN, call(M, "LevelController.resume"), "play",
                     pad=["A", ("B", BACK), "Start"]),
         text_button("Restart", at((0.5, 0.5), (0, -45), (400, 74)), "重新开始", BLUE, call(M, "LevelController.Restart"),
                     "restart", pad="X"),
         text_button("Home", at((0.5, 0.5), (-105, -135), (190, 70)), "主页", GREY, call(M, "LevelController.home"),
                     "home", 28, pad="Y"),
         # Quitting from a level asks first, as the menu's exit does.
         text_button("Exit", at((0.5, 0.5), (105, -135), (190, 70)), "退出", RED,
                     call(f"{M}/PausePanel/ExitConfirm", "ActiveSwitch.Show"), "power", 28, pad="Back")]
    p = dialog("PausePanel", "游戏暂停", [0.3, 0.36, 0.5, 1], [], b, size=(560, 420))
    p["children"].append(confirm_dialog("ExitConfirm", "确定要退出游戏吗？", call(M, "LevelController.exit"),
                                        call(f"{M}/PausePanel/ExitConfirm", "ActiveSwitch.Hide"),
                                        yes_pad="A", no_pad=("B", BACK)))
    return p


def failed_panel():
    # Reason: the controller writes why the level was lost (the time, or the robot).
    body = [label("Reason", "", 40, at((0.5, 0.5), (0, 98), (580, 54)), [1, 0.62, 0.3, 1]),
            label("Message", "再接再厉，再试一次！", 28, at((0.5, 0.5), (0, 48), (560, 44)), [1, 0.85, 0.8, 1]),
            ui("KillScore", [at((0.5, 0.5), (0, -28), (420, 70)), panel([0.02, 0.03, 0.06, 0.6])], [
                icon("Fist", "fist", at((0, 0.5), (40, 0), (40, 40)), [1, 0.5, 0.4, 1]),
                label("Caption", "击杀得分", 28, rect((0, 0), (0.55, 1), (40, 0), (-30, 0)), WHITE),
                label("Score", "0", 40, rect((0.55, 0), (1, 1), (0, 0), (-20, 0)), GOLD)])]
    b = [text_button("Restart", at((0.5, 0), (-125, 60), (230, 78)), "重新开始", ORANGE, call(M, "LevelController.Restart"),
                     "restart", pad="A"),
         text_button("Home", at((0.5, 0), (125, 60), (230, 78)), "主页", GREY, call(M, "LevelController.home"), "home",
                     pad=("B", BACK))]
    return dialog("FailedPanel", "任务失败", [0.75, 0.2, 0.18, 1], body, b, size=(660, 470))


def mission_complete_panel():
    stars = ui("Stars", [at((0.5, 1), (0, -150), (300, 80))],
               [ui(f"Star{i}", [at((0.5, 0.5), (-95 + 95 * i, 10 if i == 1 else 0), (84 if i == 1 else 70, 84 if i == 1 else 70)),
                                {"type": "Image", "sprite": "star", "color": GOLD, "raycastTarget": False}])
                for i in range(3)])
    body = [stars,
            ui("Earned", [at((0.5, 0.5), (0, -30), (420, 74)), panel([0.02, 0.03, 0.06, 0.6])], [
                icon("Coin", "coin", at((0, 0.5), (42, 0), (48, 48))),
                label("Caption", "获得金币", 28, rect((0, 0), (0.55, 1), (46, 0), (-40, 0)), WHITE),
                label("Score", "0", 40, rect((0.55, 0), (1, 1), (0, 0), (-20, 0)), GOLD)])]
    b = [text_button("Next", at((0.5, 0), (-180, 62), (220, 78)), "下一关", ORANGE, call(M, "LevelController.Next_Level"),
                     "arrow_right", pad="A"),
         text_button("Home", at((0.5, 0), (40, 62), (180, 78)), "主页", GREY, call(M, "LevelController.home"), "home", 28,
                     pad=("B", BACK)),
         text_button("Rate", at((0.5, 0), (225, 62), (160, 78)), "评分", BLUE, call(M, "LevelController.Rate_now"),
                     "star", 28, pad="Y")]
    return dialog("MissionCompletePanel", "任务完成！", [0.9, 0.55, 0.1, 1], body, b, size=(700, 460))


def particles():
    """The celebration at mission complete: stars and sparks burst out from the
    middle, then keep drifting and turning where they landed while confetti
    falls across the screen, for as long as the panel is up."""
    colors = [GOLD, [1, 0.45, 0.3, 1], [0.4, 0.8, 1, 1], [0.5, 1, 0.5, 1], [1, 1, 1, 1]]
    parts, burst, drift = [], [], []
    n = 24
    float_len = 3.2  # seconds of one drift cycle; every track comes back to its first key
    for i in range(n):
        a = 2 * math.pi * i / n
        dist = 300 + 140 * ((i * 7) % 5) / 4
        x, y = math.cos(a) * dist * 1.5, math.sin(a) * dist
        ex, ey = x * 1.08, y * 1.08 - 60
        sprite = "star" if i % 3 == 0 else "circle"
        size = 46 if sprite == "star" else 18 + 6 * (i % 3)
        parts.append(ui(f"Spark{i}", [at((0.5, 0.5), (0, 0), (size, size)),
                                      {"type": "Image", "sprite": sprite, "color": colors[i % len(colors)],
                                       "raycastTarget": False}]))
        burst.append({"part": f"Spark{i}", "keys": [{"t": 0, "pos": [0, 0, 0], "rot": [0, 0, 0]},
                                                     {"t": 0.9, "pos": [x, y, 0], "rot": [0, 0, 180]},
                                                     {"t": 1.6, "pos": [ex, ey, 0], "rot": [0, 0, 300]}]})
        # A small circle round where it landed, each on its own phase and turn.
        r, phase, turn = 14 + 4 * (i % 4), i * 1.3, (1 if i % 2 else -1)
        keys = []
        for k in range(5):
            t = float_len * k / 4
            ang = phase + 2 * math.pi * k / 4
            keys.append({"t": round(t, 3), "pos": [round(ex + r * math.cos(ang), 1), round(ey + r * math.sin(ang), 1), 0],
                         "rot": [0, 0, 300 + turn * 90 * k]})
        drift.append({"part": f"Spark{i}", "keys": keys})
    # Confetti: paper strips falling through the screen, swaying and tumbling;
    # each wraps from the bottom edge back to the top out of sight.
    top, bottom = 440, -440
    for j in range(18):
        x0 = -600 + 1200 * ((j * 7) % 18) / 17
        f = ((j * 5) % 18) / 18  # how far down its fall it is when the cycle starts
        wrap = float_len * (1 - f)
        color = colors[j % len(colors)]
        name = f"Confetti{j}"
        parts.append(ui(name, [at((0.5, 0.5), (0, top + 60), (12, 22)),
                               {"type": "Image", "color": color, "raycastTarget": False}]))

        def where(t):  # away from the wrap
            y = top - (top - bottom) * (((t / float_len) + f) % 1.0)
            return [round(x0 + 30 * math.sin(4 * math.pi * t / float_len + j), 1), round(y, 1), 0]
        # The samples of the cycle, and the wrap: at the bottom edge, then at once at the top.
        w = round(wrap, 3)
        keys = [{"t": t, "pos": where(t)} for t in sorted({round(float_len * k / 8, 3) for k in range(9)})
                if abs(t - w) > 0.01 and not (t == float_len and f == 0)]
        keys += [{"t": round(w - 0.001, 3), "pos": [where(w)[0], bottom, 0]}, {"t": w, "pos": [where(w)[0], top, 0]}]
        keys.sort(key=lambda k: k["t"])
        spin = [{"t": round(float_len * k / 8, 3), "rot": [0, 0, (45 * j + 90 * k) * (1 if j % 2 else -1)]} for k in range(9)]
        drift.append({"part": name, "keys": keys + spin})
    glow = ui("Glow", [at((0.5, 0.5), (0, 0), (700, 700)), {"type": "Image", "sprite": "glow", "color": [1, 0.85, 0.4, 0.7],
                                                             "raycastTarget": False}])
    drift.append({"part": "Glow", "keys": [{"t": 0, "scale": 1}, {"t": float_len / 2, "scale": 1.15}, {"t": float_len, "scale": 1}]})
    anim = {"type": "Animator", "defaultState": "Burst", "states": [
        {"name": "Burst", "length": 1.6, "loop": False, "next": "Drift", "fade": 0.3, "tracks": burst},
        {"name": "Drift", "length": float_len, "loop": True, "tracks": drift}]}
    return ui("Particles", [FULL, anim], [glow] + parts, active=False)


def scene():
    level_controller = {
        "type": "LevelController",
        "Players": [f"/Players/{r['name']}" for r in ROBOTS],
        "Players_profile": [f"{M}/HUD/Status/Profile{k}" for k in range(len(ROBOTS))],
        "MinMap": f"{M}/HUD/MiniMap",
        "level": [f"/Levels/Level{n}" for n in range(1, LEVEL_COUNT + 1)],
        "canvas_failed": f"{M}/FailedPanel",
        "canvas_MC": f"{M}/MissionCompletePanel",
        "canvas_Pause": f"{M}/PausePanel",
        "Score": f"{M}/HUD/CoinPanel/Score",
        "Score_Gain": f"{M}/MissionCompletePanel/Box/Earned/Score",
        "Score_failed": f"{M}/FailedPanel/Box/KillScore/Score",
        "Timer": f"{M}/HUD/TimerPanel/Timer",
        "Instruction_Pannel": f"{M}/InstructionPanel",
        "mobile_control": f"{M}/Controls",
        "pause_bttn": f"{M}/HUD/PauseButton",
        "car_btn": f"{M}/Controls/CarButton",
        "particles": f"{M}/Particles",
        "win_sound": "/WinSound",
        "fail_sound": "/FailSound",
        "S_Wheel": f"{M}/Controls/CarControls/SteeringWheel",
        "car_Race": f"{M}/Controls/CarControls/Accelerator",
        "car_Brake": f"{M}/Controls/CarControls/Brake",
        "robot_btn": f"{M}/Controls/CarControls/RobotButton",
        "hlth_Bar": f"{M}/HUD/Status/HealthBar",
        "hlth_Bar_B": f"{M}/HUD/Status/HealthBack",
        "hlth_Heart": f"{M}/HUD/Status/Heart",
        "Failed_Reason": f"{M}/FailedPanel/Box/Reason",
        "bns_snd": "/CoinSound",
        "StorePage": STORE_PAGE,
    }
    transform = {
        "type": "transform_control",
        "Hero_List": [f"/Players/{r['name']}" for r in ROBOTS],
        "hero_camera": "/HeroCamera",
        "hero_input": f"{M}/Controls/RobotControls",
        "hero_button": f"{M}/Controls/CarControls/RobotButton",
        "car_List": [f"/Cars/{r['name']}Car" for r in ROBOTS],
        "car_camera": "/CarCamera",
        "car_input": f"{M}/Controls/CarControls",
        "car_button": f"{M}/Controls/CarButton",
        "sound_of_transform": "/TransformSound",
    }
    briefing = {"type": "LevelBriefing", "LevelLabel": f"{M}/InstructionPanel/Box/Level",
                "TargetLabel": f"{M}/InstructionPanel/Box/Goals/Kill", "TimeLabel": f"{M}/InstructionPanel/Box/Goals/Time",
                "KillLabel": f"{M}/HUD/KillPanel/Kills", "KeyHint": f"{M}/HUD/KeyHint",
                "KeyHintLabel": f"{M}/HUD/KeyHint/Pill/Text",
                "Stars": [f"{M}/MissionCompletePanel/Box/Stars/Star{i}" for i in range(3)], "StarLit": GOLD}
    c = canvas([hud(), hero_hud(), controls(), particles(), instruction_panel(), pause_panel(), failed_panel(),
                mission_complete_panel()], [level_controller, transform, briefing] + hero_abilities())
    scene = with_story({"objects": world() + [c]})
    pad_shortcuts(scene["objects"], LEVEL_HINTS)
    return scene
