"""InappScene: the robot shop (screen flow only: a card, back and play)."""
from .backdrop import backdrop
from .common import GOLD, NAVY, ORANGE, WHITE, at, button, call, canvas, label, panel, rect, ui


def scene():
    m = "/Canvas"
    c = canvas([
        ui("Header", [rect((0, 1), (1, 1), (0, 0), (0, 110), pivot=(0.5, 1)), panel([0.06, 0.09, 0.16, 0.7])], [
            label("Title", "机甲商店", 56, rect((0, 0), (1, 1)), GOLD),
        ]),
        button("Back", at((0, 1), (80, -55), (84, 84)), "", NAVY, call(m, "inapppurchase.back"), sprite="circle",
               children=[ui("Icon", [at((0.5, 0.5), (0, 0), (44, 44)),
                                     {"type": "Image", "sprite": "arrow_left", "raycastTarget": False}])]),
        ui("Card", [at((0, 0.5), (230, -20), (360, 300)), panel(NAVY)], [
            label("Name", "烈焰战神", 44, at((0.5, 1), (0, -50), (320, 60)), WHITE),
            label("Owned", "已拥有", 28, at((0.5, 1), (0, -100), (320, 40)), [0.6, 1, 0.7, 1]),
            label("Stats", "攻击 ★★★\n速度 ★★☆\n护甲 ★★☆", 28, at((0.5, 0), (0, 80), (320, 120)),
                  [0.85, 0.9, 1, 1]),
        ]),
        button("Play", at((1, 0), (-200, 90), (300, 96)), "出战", ORANGE, call(m, "inapppurchase.Play"), size=48),
    ], [{"type": "inapppurchase", "SceneName": "LevelManager"}])
    return {"objects": backdrop(distance=9, height=2.6, yaw=180, look=2.6) + [c]}

