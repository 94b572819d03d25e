"""InappScene: the robot shop. The three robots of the level (the templates
under assets/prefabs/robots, in the shop's order) stand one at a time on a
lit, turning stage in a showroom, each with its car form on a plinth beside
it; the interface around them shows the name, the stat bars, the price tag,
the coin balance, the arrows, buy / play and the not-enough-coins panel."""
import json
import math
import os

from .common import (BLUE, DIM, FULL, GOLD, GREEN, NAVY, ORANGE, ROOT, WHITE, at, button, call, canvas, group,
                     label, mesh, panel, rect, ui)
from .level_promo import shop_promo
from .pad import BACK, pad_navigator, pad_shortcuts

# The robots in the shop's order, with the names the screen gives them. The
# first is the one every player owns.
ROBOTS = [
    {"template": "Blaze", "title": "烈焰战神", "tagline": "均衡型 · 近战突击", "price": 0, "glow": [1.0, 0.55, 0.2, 1]},
    {"template": "Thunder", "title": "雷霆飞鹰", "tagline": "敏捷型 · 高速冲刺", "price": 1500, "glow": [0.3, 0.8, 1.0, 1]},
    {"template": "Titan", "title": "钢铁巨人", "tagline": "重装型 · 强力重击", "price": 3000, "glow": [0.55, 1.0, 0.4, 1],
     # Titan is built a fifth bigger than the others (scale 1.2): on the stage it
     # stands as tall as they do, so its arms turn clear of the car on the plinth beside it.
     "stage_scale": 1.0},
]
# The bars' full marks: a bar shows the robot's stat over these, the same
# stats the level gives the hero (health in hit points, damage per blow, sprint
# in m/s).
FULL_MARKS = {"health": 150.0, "damage": 50.0, "sprint": 12.0}

SHOP = "/Canvas"
STAGE_Y = 0.6  # top of the stage
CAR_SPOT = (-4.4, 0.35, -3.8)  # the car's plinth: right of the robot as the camera sees it, and behind
INK = [0.05, 0.06, 0.1, 1]
MUTED = [0.7, 0.76, 0.9, 1]
STEEL = [0.22, 0.24, 0.3, 1]


def stats_of(template):
    """The stats a robot's template carries (its RobotStats component)."""
    with open(os.path.join(ROOT, "prefabs", "robots", template + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    for c in doc.get("components", []):
        if c["type"] == "RobotStats":
            return {k: float(c[k]) for k in FULL_MARKS}
    raise SystemExit(f"prefabs/robots/{template}.json: no RobotStats component")


def fraction(stats, key):
    return round(min(stats[key] / FULL_MARKS[key], 1.0), 3)


# ------------------------------------------------------------------ the showroom

def showroom():
    """Night showroom: dark floor and back wall with light strips."""
    parts = [
        mesh("Floor", "plane", [0, 0, 0], [8, 1, 8], [0.1, 0.11, 0.15, 1], pattern="panels", shine=0.8),
        mesh("Wall", "box", [0, 6, -9], [40, 12, 0.6], [0.08, 0.09, 0.13, 1], pattern="panels", shine=0.3),
        mesh("WallBand", "box", [0, 0.4, -8.6], [40, 0.12, 0.1], [0.3, 0.75, 1.0, 1], emission=1.0, shadows=False),
        # A lit panel straight behind the stage: the darkest robot (THUNDER's navy)
        # stands out against it as a silhouette, whichever way the stage turns it.
        mesh("Backlight", "box", [0, 4.6, -8.62], [10.8, 8.2, 0.05], [0.3, 0.34, 0.5, 1], pattern="panels", emission=0.75,
             shadows=False),
    ]
    for k, x in enumerate([-9.5, -5.5, 5.5, 9.5]):
        parts.append(mesh(f"Strip{k}", "box", [x, 5, -8.65], [0.22, 8, 0.08], [0.3, 0.75, 1.0, 1], emission=1.0,
                          shadows=False))
    return parts


def stage():
    """The turning stage: its top and the robots turn, the base and the rim stay."""
    robots = []
    for i, r in enumerate(ROBOTS):
        robots.append({"template": "robots/" + r["template"], "name": r["template"], "position": [0, 0, 0],
                       **({"scale": [r["stage_scale"]] * 3} if "stage_scale" in r else {}),
                       **({} if i == 0 else {"active": False})})
    # The cars stand a little smaller than life beside the robot, so the
    # biggest (Titan's truck) stays clear of the robot and the screen's edge.
    cars = group("Turn", [0, 0, 0], [
        {"template": "robots/" + r["template"] + "Car", "name": r["template"] + "Car",
         **({} if i == 0 else {"active": False})}
        for i, r in enumerate(ROBOTS)
    ], components=[{"type": "Turntable", "degreesPerSecond": -12}])
    cars["scale"] = [0.85, 0.85, 0.85]
    return group("Stage", [0, 0, 0], [
        mesh("Base", "cylinder", [0, 0.2, 0], [4.8, 0.2, 4.8], STEEL, shine=0.7),
        mesh("Rim", "cylinder", [0, 0.42, 0], [5.0, 0.03, 5.0], [0.3, 0.8, 1.0, 1], emission=1.0, shadows=False),
        group("Turntable", [0, 0, 0], [
            mesh("Top", "cylinder", [0, 0.5, 0], [4.4, 0.1, 4.4], [0.16, 0.17, 0.22, 1], pattern="panels", shine=0.85),
            # The pool of the spotlight the robot stands in.
            mesh("Spot", "cylinder", [0, 0.6, 0], [3.0, 0.005, 3.0], [0.34, 0.36, 0.46, 1], emission=0.3, shadows=False),
            group("Robots", [0, STAGE_Y, 0], robots),
        ], components=[{"type": "Turntable", "degreesPerSecond": 24}]),
        group("Cars", list(CAR_SPOT), [
            mesh("Plinth", "cylinder", [0, -0.2, 0], [5.0, 0.14, 5.0], STEEL, shine=0.7),
            mesh("PlinthRim", "cylinder", [0, -0.05, 0], [5.2, 0.025, 5.2], [1.0, 0.7, 0.3, 1], emission=1.0,
                 shadows=False),
            mesh("PlinthTop", "cylinder", [0, -0.01, 0], [4.8, 0.02, 4.8], [0.16, 0.17, 0.22, 1], shine=0.85),
            cars,
        ]),
    ])


def world():
    return [
        {"name": "World", "components": [{"type": "RenderSettings", "skyTop": [0.02, 0.03, 0.07, 1],
                                            "skyHorizon": [0.08, 0.08, 0.16, 1], "ambient": [0.55, 0.57, 0.66, 1],
                                            "groundAmbient": [0.32, 0.3, 0.36, 1], "fog": True,
                                            "fogColor": [0.05, 0.06, 0.11, 1], "fogStart": 18, "fogEnd": 60}]},
        {"name": "Sun", "rotation": [52, 160, 0],
         "components": [{"type": "DirectionalLight", "color": [1, 0.95, 0.88, 1], "intensity": 1.15,
                         "shadows": True, "shadowDistance": 25}]},
        {"name": "MainCamera", "position": [0.2, 2.5, 8.0], "rotation": [6, 180, 0],
         "components": [{"type": "Camera", "fieldOfView": 40, "nearClip": 0.3, "farClip": 120}]},
        {"name": "Showroom", "children": showroom()},
        stage(),
    ]


# ------------------------------------------------------------------ interface

def icon(name, sprite, r, color=WHITE):
    return ui(name, [r, {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False}])


def stat_row(name, title, sprite, color, y, fill):
    return ui(name + "Row", [at((0, 1), (24, y), (312, 44), pivot=(0, 1))], [
        icon("Icon", sprite, at((0, 0.5), (16, 0), (30, 30)), color),
        label("Title", title, 27, at((0, 0.5), (40, 0), (70, 30), pivot=(0, 0.5)), MUTED, "middleLeft"),
        ui("Back", [at((0, 0.5), (112, 0), (196, 16), pivot=(0, 0.5)), panel([0.16, 0.18, 0.26, 1], "pill")]),
        # The bar the shop fills: a plain filled image over its back.
        ui(name, [at((0, 0.5), (112, 0), (196, 16), pivot=(0, 0.5)),
                  {"type": "Image", "color": color, "imageType": "filled", "fillMethod": "horizontal",
                   "fillAmount": fill, "raycastTarget": False}]),
    ])


def info_card(bars):
    """The robot's name plate and its three stat bars."""
    captions = []
    for i, r in enumerate(ROBOTS):
        captions.append(ui(f"Name{i}", [FULL], [
            label("Title", r["title"], 44, at((0, 1), (24, -20), (320, 56), pivot=(0, 1)), WHITE, "middleLeft"),
            label("Model", r["tagline"], 27,
                  at((0, 1), (26, -76), (320, 32), pivot=(0, 1)), r["glow"], "middleLeft"),
        ], active=i == 0))
    rows = [
        stat_row("Health", "生命", "heart", [0.35, 0.9, 0.5, 1], -128, bars["health"]),
        stat_row("Damage", "攻击", "lightning", [1.0, 0.5, 0.3, 1], -176, bars["damage"]),
        stat_row("Sprint", "速度", "arrow_right", [0.35, 0.75, 1.0, 1], -224, bars["sprint"]),
    ]
    return ui("Info", [at((0, 0.5), (156, 54), (360, 290), pivot=(0, 0.5)), panel(NAVY)], [
        ui("Names", [FULL], captions),
        ui("Divider", [at((0, 1), (24, -112), (312, 2), pivot=(0, 1)), {"type": "Image", "color": [1, 1, 1, 0.12],
                                                                         "raycastTarget": False}]),
        ui("Stats", [FULL], rows),
    ])


def header():
    return ui("Header", [rect((0, 1), (1, 1), (0, 0), (0, 96), pivot=(0.5, 1))], [
        ui("Shade", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.06, 0.7], "raycastTarget": False}]),
        label("Title", "机甲商店", 48, at((0.5, 0.5), (0, 0), (400, 60)), GOLD),
        button("Back", at((0, 0.5), (98, 0), (76, 76)), "", NAVY, call(SHOP, "inapppurchase.back"), sprite="circle",
               pad=("B", BACK), children=[icon("Icon", "arrow_left", at((0.5, 0.5), (0, 0), (40, 40)))]),
        # The game's own coins, by name: the publisher's hub counts coins of its own.
        ui("Coins", [at((1, 0.5), (-210, 0), (300, 60)), panel([0.12, 0.15, 0.27, 1], "pill")], [
            icon("Icon", "coin", at((0, 0.5), (32, 0), (46, 46))),
            label("Amount", "0", 30, at((0, 0.5), (168, 0), (108, 44), pivot=(1, 0.5)), GOLD, "middleRight"),
            label("Unit", "金币", 27, at((0, 0.5), (176, 0), (60, 44), pivot=(0, 0.5)), GOLD, "middleLeft"),
            # A coin video from the balance itself, as shops do.
            button("Video", at((1, 0.5), (-32, 0), (48, 48)), "", GREEN, call(SHOP, "inapppurchase.WatchVideo"),
                   sprite="circle", pad="Y", children=[label("Plus", "+", 36, FULL, WHITE)]),
        ]),
    ])


def arrow(name, sprite, anchor, x, op, pad):
    # Held to the screen's sides, mirrored (the card stands just clear of the
    # previous arrow), so wider and narrower screens keep both in view.
    return button(name, at((anchor, 0.5), (x, -10), (84, 84)), "", [0.06, 0.09, 0.16, 0.8], call(SHOP, op),
                  sprite="circle", pad=pad, children=[icon("Icon", sprite, at((0.5, 0.5), (0, 0), (44, 44)))])


def lock():
    """Shown for a robot not owned: the display dims, a padlock badge sits
    over the stage and the price tag gets its coin."""
    return ui("Lock", [FULL], [
        ui("Dim", [at((0.5, 0.5), (20, 20), (1800, 1150)),
                   {"type": "Image", "sprite": "glow", "color": [0.0, 0.0, 0.02, 0.55], "raycastTarget": False}]),
        ui("Badge", [at((0.5, 0), (40, 160), (210, 60)), panel([0.05, 0.06, 0.1, 0.92], "pill")], [
            icon("Icon", "lock", at((0, 0.5), (38, 0), (36, 36)), GOLD),
            label("Text", "尚未解锁", 27, at((0, 0.5), (64, 0), (130, 40), pivot=(0, 0.5)), WHITE, "middleLeft"),
        ]),
        icon("TagCoin", "coin", at((0.5, 0), (-58, 78), (40, 40))),
    ], active=False)


def price_tag():
    return ui("Price", [at((0.5, 0), (40, 78), (260, 64)), panel([0.04, 0.05, 0.1, 0.9], "pill")], [
        label("Label", "机甲已启动", 30, at((0.5, 0.5), (12, 0), (200, 50)), GOLD),
    ])


CELEBRATION_POSE = "Victory11"  # the robots' own victory: arms up, a hop, fists pumping


def celebration():
    """A purchase's moment, over the stage: a flash of light behind the robot,
    stars and sparks bursting out of it and falling away, and a banner; the
    shop shows it when a robot is bought (its animator starts over each time)."""
    colors = [GOLD, [1, 0.45, 0.3, 1], [0.4, 0.8, 1, 1], [0.5, 1, 0.5, 1], WHITE]
    centre = (0, 60)
    parts = [icon("Flash", "glow", at((0.5, 0.5), centre, (760, 760)), [1, 0.85, 0.4, 0.8])]
    tracks = [{"part": "Flash", "keys": [{"t": 0, "scale": 0.2}, {"t": 0.35, "scale": 1.2}, {"t": 1.4, "scale": 1.0},
                                        {"t": 2.4, "scale": 0}]}]
    n = 22
    for i in range(n):
        a = 2 * math.pi * i / n + 0.15
        d = 250 + 110 * ((i * 7) % 5) / 4
        x, y = round(math.cos(a) * d * 1.35, 1), round(math.sin(a) * d, 1)
        star = i % 2 == 0
        side = 46 if star else 16 + 6 * (i % 3)
        parts.append(icon(f"Spark{i}", "star" if star else "circle", at((0.5, 0.5), centre, (side, side)),
                          colors[i % len(colors)]))
        spin = 1 if i % 3 else -1
        tracks.append({"part": f"Spark{i}", "keys": [
            {"t": 0, "pos": [0, 0, 0], "rot": [0, 0, 0], "scale": 0.3},
            {"t": 0.7, "pos": [x, y, 0], "rot": [0, 0, 200 * spin], "scale": 1.2},
            {"t": 1.8, "pos": [round(x * 1.05, 1), round(y - 60, 1), 0], "rot": [0, 0, 320 * spin], "scale": 1.0},
            {"t": 2.4, "pos": [round(x * 1.07, 1), round(y - 90, 1), 0], "rot": [0, 0, 360 * spin], "scale": 0}]})
    banner = ui("Banner", [at((0.5, 0), (40, 170), (380, 76)), panel(ORANGE, "pill")], [
        icon("Star", "star", at((0, 0.5), (44, 0), (44, 44)), WHITE),
        label("Text", "新机甲到手！", 38, rect((0, 0), (1, 1), (24, 0), (-48, 0)), WHITE),
    ])
    parts.append(banner)
    tracks.append({"part": "Banner", "keys": [{"t": 0, "pos": [0, -40, 0], "scale": 0.6}, {"t": 0.3, "pos": [0, 0, 0], "scale": 1.1},
                                             {"t": 0.45, "pos": [0, 0, 0], "scale": 1.0}]})
    anim = {"type": "Animator", "defaultState": "Burst",
            "states": [{"name": "Burst", "length": 2.4, "loop": False, "tracks": tracks}]}
    return ui("Celebration", [FULL, anim], parts, active=False, path=True)


def buy_panel():
    box = ui("Box", [at((0.5, 0.5), (0, 0), (620, 380)), panel([0.07, 0.1, 0.18, 0.98])], [
        icon("Glow", "glow", at((0.5, 1), (0, -90), (260, 200)), [1.0, 0.8, 0.3, 0.35]),
        icon("Coin", "coin", at((0.5, 1), (0, -90), (96, 96))),
        label("Title", "金币不足", 44, at((0.5, 1), (0, -175), (560, 56)), GOLD),
        label("Text", "观看一段视频，立得 500 金币", 27, at((0.5, 1), (0, -225), (560, 40)), MUTED),
        button("Video", at((0.5, 0), (0, 62), (320, 80)), "看视频 +500", GREEN, call(SHOP, "inapppurchase.WatchVideo"),
               size=34, pad="A", children=[icon("Icon", "play", at((0, 0.5), (44, 0), (34, 34)))]),
        button("Close", at((1, 1), (-34, -34), (56, 56)), "×", [0.3, 0.33, 0.42, 1],
               call(SHOP, "inapppurchase.HideBuy"), sprite="circle", size=36, pad=("B", BACK)),
    ])
    return ui("BuyPanel", [FULL, {"type": "Image", "color": DIM}], [box], active=False)


def interface(bars):
    robots = [f"/Stage/Turntable/Robots/{r['template']}" for r in ROBOTS]
    cars = [f"/Stage/Cars/Turn/{r['template']}Car" for r in ROBOTS]
    shop = {
        "type": "inapppurchase", "locking": f"{SHOP}/Lock", "items": robots, "Car": cars,
        "Animations": ["Idle"] * len(ROBOTS), "Prices": [r["price"] for r in ROBOTS],
        "P_Health": [b["health"] for b in bars], "P_Damage": [b["damage"] for b in bars],
        "P_Sprint": [b["sprint"] for b in bars],
        "Health": f"{SHOP}/Info/Stats/HealthRow/Health", "Damage": f"{SHOP}/Info/Stats/DamageRow/Damage",
        "Sprint": f"{SHOP}/Info/Stats/SprintRow/Sprint",
        "price": f"{SHOP}/Price/Label", "TotalCoins": f"{SHOP}/Header/Coins/Amount",
        "BuyButton": f"{SHOP}/Buy", "PlayButton": f"{SHOP}/Play", "WatchVideoButton": f"{SHOP}/BuyPanel/Box/Video",
        "PlayerPreference": "Score", "Buy_canvas": f"{SHOP}/BuyPanel", "SceneName": "LevelManager",
        "left_B": f"{SHOP}/Previous", "right_B": f"{SHOP}/Next",
        "Celebration": f"{SHOP}/Celebration", "CelebrationPose": CELEBRATION_POSE, "celebrateSeconds": 2.5}
    caption = {"type": "ShopCaption", "shop": SHOP, "captions": [f"{SHOP}/Info/Names/Name{i}" for i in range(len(ROBOTS))]}
    # The lock's shade dims the stage and what lies under it in this order
    # (the price tag, whose coin it adds); the header and the card stay bright.
    return canvas([
        price_tag(),
        lock(),
        celebration(),
        header(),
        info_card(bars[0]),
        arrow("Previous", "arrow_left", 0, 100, "inapppurchase.PreviousItem", "DPadLeft"),
        arrow("Next", "arrow_right", 1, -100, "inapppurchase.NextItem", "DPadRight"),
        # Buy and Play share the spot and the pad button: one shows at a time.
        button("Buy", at((1, 0), (-196, 78), (260, 84)), "购买", ORANGE, call(SHOP, "inapppurchase.Buy"), size=40, pad="A",
               children=[icon("Icon", "coin", at((0, 0.5), (40, 0), (40, 40)))]),
        button("Play", at((1, 0), (-196, 78), (260, 84)), "出战", BLUE, call(SHOP, "inapppurchase.Play"), size=40, pad="A",
               children=[icon("Icon", "play", at((0, 0.5), (40, 0), (34, 34)))]),
    ] + shop_promo() + [
        buy_panel(),
    ], [shop, caption])


def scene():
    bars = [{k: fraction(stats_of(r["template"]), k) for k in FULL_MARKS} for r in ROBOTS]
    return {"objects": pad_navigator(pad_shortcuts(world() + [interface(bars)]))}
