"""The four loading screens between the menus and the level: a title, a tip
and a bar in front of the city."""
from .backdrop import backdrop
from .common import GOLD, at, canvas, label, progress_bar, rect, ui


def loading_screen(loader, title, tip, yaw):
    c = canvas([
        ui("Shade", [rect((0, 0), (1, 0.34)), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.78], "raycastTarget": False}]),
        label("Title", title, 64, at((0.5, 0), (0, 190), (900, 80)), GOLD),
        label("Tip", tip, 27, at((0.5, 0), (0, 140), (1000, 40)), [0.85, 0.9, 1, 1]),
        progress_bar("Bar", 80, 3.0),
    ])
    return {"objects": backdrop(distance=8, height=1.4, yaw=yaw, look=1.5) + [c,
                                                                            {"name": "Loader", "components": [{"type": loader}]}]}


def characters():
    return loading_screen("Loading_characters", "进入机甲库", "提示：点“变车”按钮，机甲立刻变成跑车", 170)


def levels():
    return loading_screen("loading_Levels", "返回关卡地图", "提示：完成关卡即可解锁下一关", 185)


def level():
    return loading_screen("loading_handler", "进入战场", "提示：把摇杆推到底，机甲就会冲刺", 205)


def main_menu():
    return loading_screen("loading_mm", "返回主菜单", "感谢你的评分！", 150)
