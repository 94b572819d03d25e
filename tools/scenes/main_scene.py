"""MainScene: the level (screen flow only: badge, home, restart, win and the
mission-complete panel)."""
from .backdrop import backdrop
from .common import BLUE, DIM, FULL, GOLD, GREY, NAVY, ORANGE, STORE_PAGE, at, button, call, canvas, label, panel, ui


def scene():
    m = "/Canvas"
    c = canvas([
        ui("LevelBadge", [at((0.5, 1), (0, -50), (300, 70)), panel(NAVY, "pill")], [
            label("Level", "第 1 关", 36, color=GOLD)]),
        button("Home", at((0, 1), (130, -50), (200, 64)), "主页", GREY, call(m, "LevelController.home"), size=28),
        button("Restart", at((0, 1), (350, -50), (200, 64)), "重玩", BLUE, call(m, "LevelController.Restart"), size=28),
        button("Win", at((1, 0), (-150, 70), (240, 80)), "完成任务", ORANGE, call(m, "LevelController.mission_complete"), size=32),
        ui("MissionComplete", [FULL, {"type": "Image", "color": DIM}], [
            ui("Box", [at((0.5, 0.5), (0, 0), (640, 380)), panel(NAVY)], [
                label("Heading", "任务完成！", 60, at((0.5, 1), (0, -70), (600, 80)), GOLD),
                ui("Stars", [at((0.5, 0.5), (0, 20), (300, 60))],
                   [ui(f"Star{i}", [at((0.5, 0.5), (-80 + 80 * i, 0), (64, 64)),
                                    {"type": "Image", "sprite": "star", "color": GOLD, "raycastTarget": False}])
                    for i in range(3)]),
                button("Next", at((0.5, 0), (-200, 70), (180, 70)), "下一关", ORANGE, call(m, "LevelController.Next_Level"), size=30),
                button("Home", at((0.5, 0), (0, 70), (180, 70)), "主页", GREY, call(m, "LevelController.home"), size=30),
                button("Rate", at((0.5, 0), (200, 70), (180, 70)), "评分", BLUE, call(m, "LevelController.Rate_now"), size=30),
            ]),
        ], active=False),
    ], [{"type": "LevelController", "LevelLabel": f"{m}/LevelBadge/Level", "canvas_MC": f"{m}/MissionComplete",
         "StorePage": STORE_PAGE}])
    return {"objects": backdrop(distance=13, height=4.2, yaw=160, look=2.4) + [c]}

