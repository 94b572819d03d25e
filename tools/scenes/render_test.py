"""RenderTest: the city, the hero and its car, sky, fog, shadows and a HUD
with a Chinese label."""
from .backdrop import car, city, hero, sky, sun
from .common import rect, ui


def hud():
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
        sky(),
        sun(),
        {"name": "MainCamera", "position": [4, 6, -10],
         "components": [{"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 500},
                        {"type": "FollowCamera", "target": "/Hero", "distance": 8, "height": 2.6, "lookHeight": 1.4,
                         "yaw": 160, "smoothing": 0}]},
        city(),
        hero(),
        car(),
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True, "volume": 0.5}]},
        hud(),
    ]
    return {"objects": objs}
