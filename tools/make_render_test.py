#!/usr/bin/env python3
"""Writes assets/scenes/RenderTest.json: a few city blocks, a robot built of
boxes, a car, sky, fog, shadows and a HUD with a Chinese label. Everything is
procedural; rerun after changing the layout (the output is committed)."""
import json
import random
import sys

rng = random.Random(11)


def mesh(name, shape, pos, scale, color, rot=None, pattern="plain", shine=0.2, emission=0.0, shadows=True, children=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "shape": shape, "color": color, "pattern": pattern,
                         "shininess": shine, "emission": emission, "castShadows": shadows}]}
    if rot:
        o["rotation"] = rot
    if children:
        o["children"] = children
    return o


def group(name, pos, children, rot=None, components=None):
    o = {"name": name, "position": pos, "children": children}
    if rot:
        o["rotation"] = rot
    if components:
        o["components"] = components
    return o


BLOCK, ROAD = 36.0, 12.0
PITCH = BLOCK + ROAD
PALETTE = [[0.78, 0.76, 0.72, 1], [0.62, 0.66, 0.72, 1], [0.72, 0.55, 0.45, 1], [0.45, 0.55, 0.66, 1],
           [0.85, 0.82, 0.74, 1], [0.55, 0.58, 0.6, 1], [0.68, 0.72, 0.78, 1]]


def city():
    objs = [mesh("Ground", "plane", [0, 0, 0], [40, 1, 40], [0.36, 0.52, 0.3, 1], pattern="grass", shine=0.0)]
    n = 2  # blocks from the centre each way
    span = (2 * n + 1) * PITCH
    for i in range(-n, n + 1):
        # Roads between the blocks, both directions.
        c = (i + 0.5) * PITCH
        objs.append(mesh(f"RoadX{i}", "box", [0, 0.02, c], [span, 0.04, ROAD], [0.2, 0.2, 0.22, 1], pattern="road", shine=0.1, shadows=False))
        objs.append(mesh(f"RoadZ{i}", "box", [c, 0.03, 0], [span, 0.04, ROAD], [0.2, 0.2, 0.22, 1], rot=[0, 90, 0], pattern="road", shine=0.1, shadows=False))
    for bx in range(-n, n + 1):
        for bz in range(-n, n + 1):
            cx, cz = bx * PITCH, bz * PITCH
            kids = [mesh("Sidewalk", "box", [0, 0.15, 0], [BLOCK, 0.3, BLOCK], [0.7, 0.7, 0.68, 1], shine=0.05)]
            if bx == 0 and bz == 0:
                # The plaza where the robot stands: open, with trees around it.
                kids.append(mesh("Plaza", "box", [0, 0.32, 0], [BLOCK - 6, 0.05, BLOCK - 6], [0.62, 0.58, 0.52, 1], pattern="panels", shine=0.1))
                for k, (tx, tz) in enumerate([(-13, -13), (13, -13), (-13, 13), (13, 13), (0, 14), (-14, 0)]):
                    kids.append(group(f"Tree{k}", [tx, 0.3, tz], [
                        mesh("Trunk", "cylinder", [0, 1.2, 0], [0.4, 1.2, 0.4], [0.42, 0.3, 0.2, 1]),
                        mesh("Leaves", "sphere", [0, 3.4, 0], [2.8, 2.6, 2.8], [0.25, 0.55, 0.25, 1], shine=0.05),
                    ]))
            else:
                # Two to four towers on a block, each a box with windows and a roof box.
                lots = [(-9, -9), (9, -9), (-9, 9), (9, 9)]
                rng.shuffle(lots)
                for k, (lx, lz) in enumerate(lots[: rng.randint(2, 4)]):
                    h = rng.choice([10, 14, 18, 24, 30, 40, 52]) * (1.4 if abs(bx) + abs(bz) == 1 and rng.random() < 0.4 else 1.0)
                    w, d = rng.uniform(11, 16), rng.uniform(11, 16)
                    col = rng.choice(PALETTE)
                    kids.append(mesh(f"Tower{k}", "box", [lx, 0.3 + h / 2, lz], [w, h, d], col, pattern="windows", shine=0.35))
                    kids.append(mesh(f"Roof{k}", "box", [lx + rng.uniform(-2, 2), 0.3 + h + 1, lz + rng.uniform(-2, 2)],
                                     [w * 0.4, 2, d * 0.4], [c * 0.8 for c in col[:3]] + [1], shine=0.1))
                # Street lamps on the corners.
                for k, (px, pz) in enumerate([(-16.5, -16.5), (16.5, 16.5)]):
                    kids.append(group(f"Lamp{k}", [px, 0.3, pz], [
                        mesh("Pole", "cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], [0.25, 0.27, 0.3, 1], shine=0.6),
                        mesh("Light", "sphere", [0, 5.1, 0], [0.6, 0.6, 0.6], [1, 0.92, 0.7, 1], emission=1.0, shadows=False),
                    ]))
            objs.append(group(f"Block_{bx}_{bz}", [cx, 0, cz], kids))
    return objs


def robot():
    white, red, blue, dark, steel = [0.92, 0.92, 0.95, 1], [0.85, 0.15, 0.12, 1], [0.15, 0.3, 0.75, 1], [0.18, 0.2, 0.24, 1], [0.6, 0.63, 0.68, 1]
    p = "panels"
    parts = [
        mesh("Pelvis", "box", [0, 2.05, 0], [1.3, 0.5, 0.8], dark, pattern=p, shine=0.5),
        mesh("Torso", "box", [0, 2.9, 0], [1.6, 1.2, 1.0], red, pattern=p, shine=0.6),
        mesh("Chest", "box", [0, 3.05, 0.52], [1.2, 0.6, 0.12], [0.55, 0.8, 1.0, 1], shine=0.9, emission=0.25),
        mesh("Backpack", "box", [0, 3.0, -0.65], [1.2, 1.0, 0.4], steel, pattern=p, shine=0.5),
        mesh("Head", "box", [0, 3.85, 0.05], [0.6, 0.55, 0.6], white, pattern=p, shine=0.6),
        mesh("Visor", "box", [0, 3.88, 0.36], [0.46, 0.14, 0.04], [0.2, 0.95, 1.0, 1], emission=1.0, shadows=False),
        mesh("AntennaL", "box", [-0.24, 4.3, 0.05], [0.06, 0.5, 0.06], white),
        mesh("AntennaR", "box", [0.24, 4.3, 0.05], [0.06, 0.5, 0.06], white),
    ]
    for side, x in (("L", -1), ("R", 1)):
        parts += [
            mesh(f"Shoulder{side}", "box", [x * 1.1, 3.3, 0], [0.7, 0.5, 0.8], blue, pattern=p, shine=0.6),
            mesh(f"UpperArm{side}", "box", [x * 1.1, 2.75, 0], [0.4, 0.7, 0.45], steel, shine=0.5),
            mesh(f"Forearm{side}", "box", [x * 1.12, 2.1, 0.1], [0.5, 0.75, 0.55], white, pattern=p, shine=0.6, rot=[-12, 0, 0]),
            mesh(f"Fist{side}", "box", [x * 1.12, 1.6, 0.2], [0.42, 0.38, 0.42], dark, shine=0.4),
            mesh(f"Thigh{side}", "box", [x * 0.38, 1.45, 0], [0.5, 0.8, 0.55], steel, shine=0.5),
            mesh(f"Shin{side}", "box", [x * 0.4, 0.7, 0.02], [0.6, 0.85, 0.7], blue, pattern=p, shine=0.6),
            mesh(f"Wheel{side}", "cylinder", [x * 0.72, 0.75, -0.1], [0.5, 0.12, 0.5], dark, rot=[0, 0, 90], shine=0.2),
            mesh(f"Foot{side}", "wedge", [x * 0.4, 0.14, 0.15], [0.66, 0.28, 1.0], red, rot=[0, 180, 0], shine=0.5),
        ]
    return group("Robot", [-3, 0.35, 2], parts, rot=[0, 200, 0])


def car():
    yellow, dark, glass = [0.98, 0.75, 0.1, 1], [0.12, 0.12, 0.14, 1], [0.35, 0.55, 0.75, 1]
    parts = [
        mesh("Body", "box", [0, 0.65, 0], [1.9, 0.6, 4.2], yellow, shine=0.8),
        mesh("Hood", "wedge", [0, 1.05, 1.3], [1.8, 0.2, 1.4], yellow, rot=[0, 180, 0], shine=0.8),
        mesh("Cabin", "box", [0, 1.25, -0.4], [1.7, 0.6, 2.0], glass, shine=0.95),
        mesh("Roof", "box", [0, 1.58, -0.45], [1.72, 0.08, 1.8], yellow, shine=0.8),
        mesh("Spoiler", "box", [0, 1.25, -2.0], [1.8, 0.08, 0.35], dark),
        mesh("LampL", "box", [-0.65, 0.72, 2.11], [0.4, 0.16, 0.04], [1, 1, 0.9, 1], emission=1.0, shadows=False),
        mesh("LampR", "box", [0.65, 0.72, 2.11], [0.4, 0.16, 0.04], [1, 1, 0.9, 1], emission=1.0, shadows=False),
        mesh("TailL", "box", [-0.7, 0.75, -2.11], [0.35, 0.14, 0.04], [1, 0.1, 0.1, 1], emission=0.8, shadows=False),
        mesh("TailR", "box", [0.7, 0.75, -2.11], [0.35, 0.14, 0.04], [1, 0.1, 0.1, 1], emission=0.8, shadows=False),
    ]
    for k, (x, z) in enumerate([(-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35), (0.95, -1.35)]):
        parts.append(mesh(f"Wheel{k}", "cylinder", [x, 0.4, z], [0.8, 0.15, 0.8], dark, rot=[0, 0, 90], shine=0.1))
        parts.append(mesh(f"Hub{k}", "cylinder", [x * 1.07, 0.4, z], [0.4, 0.02, 0.4], [0.75, 0.75, 0.78, 1], rot=[0, 0, 90], shine=0.9))
    return group("Car", [5.5, 0.35, 5], parts, rot=[0, -35, 0])


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5), rotation=0):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if rotation:
        r["rotation"] = rotation
    return r


def hud():
    def ui(name, comps, children=None, active=True):
        o = {"name": name, "components": comps}
        if children:
            o["children"] = children
        if not active:
            o["active"] = False
        return o

    top_left = ((0, 1), (0, 1))
    return ui("HUD", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}], [
        ui("Status", [rect(*top_left, (24, -24), (420, 118), pivot=(0, 1)),
                      {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.06, 0.09, 0.16, 0.78]}], [
            ui("Title", [rect((0, 1), (1, 1), (20, -12), (-40, 44), pivot=(0, 1)),
                         {"type": "Text", "text": "机甲已启动", "fontSize": 34, "color": [1, 1, 1, 1], "alignment": "upperLeft"}]),
            ui("HealthBack", [rect((0, 0), (0, 0), (20, 22), (300, 22), pivot=(0, 0)),
                              {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": [0.2, 0.22, 0.28, 1]}]),
            ui("Health", [rect((0, 0), (0, 0), (20, 22), (300, 22), pivot=(0, 0)),
                          {"type": "Image", "color": [0.25, 0.9, 0.45, 1], "imageType": "filled", "fillMethod": "horizontal", "fillAmount": 0.72}]),
            ui("HealthLabel", [rect((0, 0), (0, 0), (332, 20), (80, 26), pivot=(0, 0)),
                               {"type": "Text", "text": "72%", "fontSize": 22, "alignment": "middleLeft", "color": [0.8, 1, 0.85, 1]}]),
        ]),
        ui("Coins", [rect((1, 1), (1, 1), (-24, -24), (220, 64), pivot=(1, 1)),
                     {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": [0.06, 0.09, 0.16, 0.78]}], [
            ui("CoinIcon", [rect((0, 0.5), (0, 0.5), (36, 0), (46, 46)), {"type": "Image", "sprite": "coin"}]),
            ui("CoinCount", [rect((0, 0), (1, 1), (30, 0), (-70, 0)),
                             {"type": "Text", "text": "金币 1250", "fontSize": 28, "alignment": "middleCenter", "color": [1, 0.86, 0.35, 1]}]),
        ]),
        ui("Stick", [rect((0, 0), (0, 0), (150, 150), (200, 200)),
                     {"type": "Image", "sprite": "circle", "color": [1, 1, 1, 0.18]},
                     {"type": "VirtualJoystick", "knob": "Knob", "radius": 70}], [
            ui("Ring", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.5], "raycastTarget": False}]),
            ui("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (90, 90)), {"type": "Image", "sprite": "circle", "color": [1, 1, 1, 0.75], "raycastTarget": False}]),
        ]),
        ui("Jump", [rect((1, 0), (1, 0), (-120, 110), (130, 130)),
                    {"type": "Image", "sprite": "circle", "color": [0.2, 0.55, 1, 0.85]},
                    {"type": "VirtualButton", "inputName": "Jump"}], [
            ui("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Text", "text": "跳跃", "fontSize": 30, "raycastTarget": False}]),
        ]),
        ui("Transform", [rect((1, 0), (1, 0), (-260, 80), (100, 100)),
                         {"type": "Image", "sprite": "circle", "color": [0.95, 0.35, 0.2, 0.85]},
                         {"type": "VirtualButton", "inputName": "Transform"}], [
            ui("Icon", [rect((0, 0), (1, 1), (0, 0), (-40, -40)), {"type": "Image", "sprite": "lightning", "raycastTarget": False}]),
            ui("Cooldown", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                            {"type": "Image", "sprite": "circle", "color": [0, 0, 0, 0.45], "imageType": "filled", "fillMethod": "radial",
                             "fillAmount": 0.35, "raycastTarget": False}]),
        ]),
        ui("Pause", [rect((0.5, 1), (0.5, 1), (0, -40), (64, 64)),
                     {"type": "Image", "sprite": "panel", "imageType": "sliced", "color": [0.06, 0.09, 0.16, 0.7]},
                     {"type": "Button"}], [
            ui("Icon", [rect((0, 0), (1, 1), (0, 0), (-28, -28)), {"type": "Image", "sprite": "pause", "raycastTarget": False}]),
        ]),
    ])


def scene():
    objs = [
        {"name": "World", "components": [{"type": "RenderSettings", "skyTop": [0.25, 0.5, 0.9, 1], "skyHorizon": [0.78, 0.86, 0.96, 1],
                                            "ambient": [0.48, 0.52, 0.62, 1], "groundAmbient": [0.32, 0.3, 0.26, 1],
                                            "fog": True, "fogColor": [0.76, 0.84, 0.94, 1], "fogStart": 60, "fogEnd": 260}]},
        {"name": "Sun", "rotation": [48, -35, 0], "components": [{"type": "DirectionalLight", "color": [1, 0.95, 0.85, 1],
                                                                  "intensity": 1.05, "shadows": True, "shadowDistance": 70}]},
        {"name": "MainCamera", "position": [4, 6, -10],
         "components": [{"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 500},
                        {"type": "FollowCamera", "target": "/Robot", "distance": 13, "height": 4.2, "lookHeight": 2.4,
                         "yaw": 160, "smoothing": 0}]},
        {"name": "City", "children": city()},
        robot(),
        car(),
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True, "volume": 0.5}]},
        hud(),
    ]
    return {"objects": objs}


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/scenes/RenderTest.json"
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
