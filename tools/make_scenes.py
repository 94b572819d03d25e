#!/usr/bin/env python3
"""Writes the scene chain: assets/scenes/{MainMenu, Loading_Characters,
InappScene, Loading_Levels, LevelManager, Loading, MainScene, Loading_mm}.json,
the build list and assets/prefabs/LevelIcon.json. Each screen stands in front
of the same procedural city (from make_render_test.py). Rerun after changing a
layout; the output is committed."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_render_test as world  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
STORE_PAGE = "https://store.example.com/apps/mecha-city"
DEVELOPER_PAGE = "https://store.example.com/developers/iron-fox-studio"

NAVY = [0.06, 0.09, 0.16, 0.86]
DIM = [0.02, 0.03, 0.06, 0.62]
GOLD = [1, 0.82, 0.3, 1]
WHITE = [1, 1, 1, 1]
BLUE = [0.2, 0.55, 1, 1]
ORANGE = [1, 0.55, 0.15, 1]
GREEN = [0.25, 0.8, 0.45, 1]
RED = [0.9, 0.3, 0.25, 1]
GREY = [0.35, 0.4, 0.5, 1]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def at(anchor, pos, size, pivot=(0.5, 0.5)):
    return rect(anchor, anchor, pos, size, pivot)


FULL = rect((0, 0), (1, 1))


def ui(name, comps, children=None, active=True, tag=None):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def label(name, text, size, r=FULL, color=WHITE, align="middleCenter"):
    return ui(name, [r, {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
                         "raycastTarget": False}])


def panel(color, sprite="panel"):
    return {"type": "Image", "sprite": sprite, "imageType": "sliced", "color": color}


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, r, text, color, binding, size=34, sprite="pill", children=None):
    kids = [label("Label", text, size)] + (children or [])
    return ui(name, [r, panel(color, sprite), {"type": "Button", "onClick": [binding] if binding else []}], kids)


def backdrop(distance=13, height=4.2, yaw=160, look=2.4):
    """The city, the robot and the car, lit and seen by a camera on the robot."""
    return [
        {"name": "World", "components": [{"type": "RenderSettings", "skyTop": [0.25, 0.5, 0.9, 1],
                                            "skyHorizon": [0.78, 0.86, 0.96, 1], "ambient": [0.48, 0.52, 0.62, 1],
                                            "groundAmbient": [0.32, 0.3, 0.26, 1], "fog": True,
                                            "fogColor": [0.76, 0.84, 0.94, 1], "fogStart": 60, "fogEnd": 260}]},
        {"name": "Sun", "rotation": [48, -35, 0],
         "components": [{"type": "DirectionalLight", "color": [1, 0.95, 0.85, 1], "intensity": 1.05,
                         "shadows": True, "shadowDistance": 70}]},
        {"name": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 500},
            {"type": "FollowCamera", "target": "/Robot", "distance": distance, "height": height,
             "lookHeight": look, "yaw": yaw, "smoothing": 0}]},
        {"name": "City", "children": world.city()},
        world.robot(),
        world.car(),
    ]


def canvas(children, components=None):
    comps = [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}]
    return ui("Canvas", comps + (components or []), children)


def appear(parts, rise=60, length=0.45):
    """An appearance: each part slides up into place, one after another."""
    tracks = []
    for i, part in enumerate(parts):
        delay = i * 0.08
        tracks.append({"part": part, "keys": [{"t": 0, "pos": [0, -rise, 0]}, {"t": delay, "pos": [0, -rise, 0]},
                                              {"t": delay + length, "pos": [0, 0, 0]}]})
    return {"type": "Animator", "states": [{"name": "Appear", "length": length + 0.08 * len(parts), "loop": False,
                                           "tracks": tracks}]}


def progress_bar(name, y, duration, with_percent=True):
    kids = [ui("Fill", [rect((0, 0), (1, 1), (0, 0), (-12, -12)),
                        {"type": "Image", "color": GREEN, "imageType": "filled", "fillMethod": "horizontal",
                         "fillAmount": 0, "raycastTarget": False}])]
    comps = [at((0.5, 0), (0, y), (720, 34)), panel([0.1, 0.12, 0.18, 0.9]),
             {"type": "LoadingBar", "bar": f"/Canvas/{name}/Fill", "duration": duration}]
    if with_percent:
        kids.append(label("Percent", "0%", 24, at((1, 0.5), (50, 0), (90, 34)), [0.8, 1, 0.85, 1]))
        comps[2]["percent"] = f"/Canvas/{name}/Percent"
    return ui(name, comps, kids)


# ------------------------------------------------------------------ main menu

def main_menu():
    h = "/Canvas"
    menu = ui("Menu", [FULL], [
        ui("TitleBack", [at((0.5, 1), (0, -105), (760, 170)), panel([0.06, 0.09, 0.16, 0.55])], [
            label("Title", "机甲城市", 96, rect((0, 0.3), (1, 1)), GOLD),
            label("Subtitle", "MECHA CITY · 变形机甲 保卫城市", 28, rect((0, 0), (1, 0.36)), [0.85, 0.9, 1, 1]),
        ]),
        ui("Buttons", [at((0.5, 0), (0, 70), (900, 90)), appear(["More", "Share", "Exit"])], [
            button("More", at((0.5, 0.5), (-300, 0), (250, 76)), "更多游戏", BLUE, call(h, "Handling.moreapps")),
            button("Share", at((0.5, 0.5), (0, 0), (250, 76)), "分享", GREEN, call(h, "Handling.share")),
            button("Exit", at((0.5, 0.5), (300, 0), (250, 76)), "退出", GREY, call(h, "Handling.rate_exit")),
        ]),
        ui("PlayGroup", [at((0.5, 0), (0, 200), (400, 110)), appear(["Play"], rise=80, length=0.5)], [
            button("Play", rect((0, 0), (1, 1)), "开始游戏", ORANGE, call(h, "Handling.play"), size=52),
        ]),
        ui("Sound", [at((1, 1), (-70, -60), (96, 96)), panel(NAVY, "circle"),
                     {"type": "Button", "onClick": [call(h, "Handling.VolumeHandler")]}], [
            label("On", "音乐\n开", 24, color=[0.6, 1, 0.7, 1]),
            ui("Off", [FULL], [label("Text", "音乐\n关", 24, color=[1, 0.6, 0.55, 1])], active=False),
        ]),
    ])
    rate = ui("RateDialog", [FULL, {"type": "Image", "color": DIM}], [
        ui("Box", [at((0.5, 0.5), (0, 0), (640, 360)), panel(NAVY)], [
            label("Question", "喜欢机甲城市吗？\n给我们一个五星好评吧！", 36, rect((0, 0.52), (1, 0.95))),
            ui("Stars", [at((0.5, 0.5), (0, -25), (300, 50))],
               [ui(f"Star{i}", [at((0.5, 0.5), (-120 + 60 * i, 0), (48, 48)),
                                {"type": "Image", "sprite": "star", "color": GOLD, "raycastTarget": False}])
                for i in range(5)]),
            button("Rate", at((0.5, 0), (-140, 70), (240, 72)), "去评分", ORANGE, call(h, "Handling.rate_yes")),
            button("NoThanks", at((0.5, 0), (140, 70), (240, 72)), "退出游戏", GREY, call(h, "Handling.rate_no_exit")),
        ]),
    ], active=False)
    exit_dialog = ui("ExitDialog", [FULL, {"type": "Image", "color": DIM}], [
        ui("Box", [at((0.5, 0.5), (0, 0), (600, 300)), panel(NAVY)], [
            label("Question", "确定要退出游戏吗？", 40, rect((0, 0.5), (1, 0.95))),
            button("Yes", at((0.5, 0), (-130, 70), (220, 72)), "确定", RED, call(h, "Handling.exit_yes")),
            button("No", at((0.5, 0), (130, 70), (220, 72)), "取消", BLUE, call(h, "Handling.exit_no")),
        ]),
    ], active=False)
    # The studio's other games come with the cross-promotion feed; the panel
    # and its close button are in place for it.
    promo = ui("CrossPromo", [FULL, {"type": "Image", "color": DIM}], [
        ui("Box", [at((0.5, 0.5), (0, 0), (900, 480)), panel(NAVY)], [
            label("Heading", "更多精彩游戏", 40, at((0.5, 1), (0, -50), (800, 60)), GOLD),
            button("Close", at((1, 1), (-40, -40), (64, 64)), "×", RED, call(h, "Handling.hide_CP_Pannel"),
                   sprite="circle", size=40),
        ]),
    ], active=False)
    cover = ui("LoadingCover", [FULL, {"type": "Image", "color": [0.05, 0.07, 0.13, 1]}], [
        ui("Emblem", [at((0.5, 0.5), (0, 90), (200, 200)),
                      {"type": "Image", "sprite": "gear", "color": [0.95, 0.45, 0.2, 1], "raycastTarget": False}]),
        label("Title", "机甲城市", 88, at((0.5, 0.5), (0, -60), (800, 110)), GOLD),
        label("Hint", "正在启动机甲……", 28, at((0.5, 0), (0, 140), (600, 40)), [0.8, 0.85, 0.95, 1]),
    ])
    # The bar itself is what the menu hides once it is full; its frame belongs to the cover.
    cover["children"].append(ui("BarFrame", [at((0.5, 0), (0, 90), (720, 34)), panel([0.1, 0.12, 0.18, 0.9])]))
    bar = ui("LoadingBar", [at((0.5, 0), (0, 90), (708, 22)),
                            {"type": "Image", "color": GREEN, "imageType": "filled", "fillMethod": "horizontal",
                             "fillAmount": 0, "raycastTarget": False},
                            {"type": "LoadingBar", "bar": "/Canvas/LoadingBar", "duration": 2.5}])
    root = canvas([menu, rate, exit_dialog, promo, cover, bar], [{
        "type": "Handling", "rate_exit_canvas": f"{h}/RateDialog", "exit_canvas": f"{h}/ExitDialog", "vloume": True,
        "VolumeOn": f"{h}/Menu/Sound/On", "VolumeOff": f"{h}/Menu/Sound/Off", "CP_Pannel": f"{h}/CrossPromo",
        "b_g_img": f"{h}/LoadingCover", "loading_img": f"{h}/LoadingBar", "anim_btns": f"{h}/Menu/Buttons",
        "play_btn": f"{h}/Menu/PlayGroup", "StorePage": STORE_PAGE, "DeveloperPage": DEVELOPER_PAGE}])
    music = {"name": "Music", "tag": "Music", "components": [
        {"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True, "volume": 0.5},
        {"type": "Dontdestroyonload_sound"}]}
    return {"objects": backdrop(distance=12, height=2.2, yaw=195, look=3.4) + [music, root]}


# ------------------------------------------------------------------ loading screens

def loading_screen(loader, title, tip, yaw):
    c = canvas([
        ui("Shade", [rect((0, 0), (1, 0.34)), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.78], "raycastTarget": False}]),
        label("Title", title, 64, at((0.5, 0), (0, 190), (900, 80)), GOLD),
        label("Tip", tip, 26, at((0.5, 0), (0, 140), (1000, 40)), [0.85, 0.9, 1, 1]),
        progress_bar("Bar", 80, 3.0),
    ])
    return {"objects": backdrop(distance=11, height=2.5, yaw=yaw, look=3) + [c,
                                                                            {"name": "Loader", "components": [{"type": loader}]}]}


# ------------------------------------------------------------------ shop (screen flow only)

def shop():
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


# ------------------------------------------------------------------ level select

def level_icon():
    return ui("LevelIcon", [at((0.5, 0.5), (0, 0), (118, 118)), panel([0.16, 0.36, 0.78, 0.95]),
                            {"type": "Button", "onClick": []},
                            {"type": "Animator", "enabled": False, "states": [{
                                "name": "Newest", "length": 1.2, "loop": True, "tracks": [
                                    {"part": "Number", "keys": [{"t": 0, "pos": [0, 0, 0], "rot": [0, 0, -6]},
                                                                {"t": 0.6, "pos": [0, 10, 0], "rot": [0, 0, 6]},
                                                                {"t": 1.2, "pos": [0, 0, 0], "rot": [0, 0, -6]}]}]}]}],
              [label("Number", "1", 54, color=WHITE),
               # The lock overlay: child 1. It lets taps through to the button,
               # which ignores taps on locked levels itself.
               ui("Lock", [FULL, panel([0.07, 0.09, 0.15, 1])], [
                   ui("Icon", [at((0.5, 0.5), (0, 0), (52, 52)),
                               {"type": "Image", "sprite": "lock", "color": [0.85, 0.88, 0.95, 1], "raycastTarget": False}])])])


def level_select():
    m = "/Canvas"
    icons = []
    for k in range(1, 21):
        col, row = (k - 1) % 5, (k - 1) // 5
        icons.append({"template": "LevelIcon", "name": f"Level{k}",
                      "set": {"": {"RectTransform": {"anchoredPosition": [-340 + 170 * col, 195 - 135 * row]},
                                   "Button": {"onClick": [call(m, "LevelManager.MadClick", k)]}},
                              "Number": {"Text": {"text": str(k)}}}})
    c = canvas([
        ui("Shade", [FULL, {"type": "Image", "color": [0.03, 0.05, 0.1, 0.55], "raycastTarget": False}]),
        label("Title", "选择关卡", 54, at((0.5, 1), (0, -55), (600, 70)), GOLD),
        button("Back", at((0, 1), (80, -55), (84, 84)), "", NAVY, call(m, "LevelManager.Back"), sprite="circle",
               children=[ui("Icon", [at((0.5, 0.5), (0, 0), (44, 44)),
                                     {"type": "Image", "sprite": "arrow_left", "raycastTarget": False}])]),
        ui("Levels", [at((0.5, 0.5), (0, -8), (900, 560))], icons),
        ui("Tools", [at((1, 0), (-20, 20), (560, 56), pivot=(1, 0))], [
            button("ResetFlags", at((0, 0.5), (90, 0), (170, 52)), "重置关卡", GREY, call(m, "LevelManager.Reset"), size=24),
            button("ResetAll", at((0, 0.5), (275, 0), (170, 52)), "清除进度", RED, call(m, "LevelManagerFunctions.ResetLevel"), size=24),
            button("NextOpen", at((0, 0.5), (460, 0), (170, 52)), "解锁下一关", GREEN, call(m, "LevelManagerFunctions.NextLevelOpen"), size=24),
        ]),
    ], [{"type": "LevelManager", "SceneToNavigate": "Loading", "NextLevel": 0,
         "MadIcons": [f"{m}/Levels/Level{k}" for k in range(1, 21)], "Click": "/Click"},
        {"type": "LevelManagerFunctions"}])
    click = {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]}
    return {"objects": backdrop(distance=20, height=8, yaw=140, look=3) + [click, c]}


# ------------------------------------------------------------------ level (screen flow only)

def level_scene():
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


def write(path, doc):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("prefabs/LevelIcon.json", level_icon())
    write("scenes/MainMenu.json", main_menu())
    write("scenes/Loading_Characters.json", loading_screen("Loading_characters", "进入机甲库", "提示：每个机甲都能变形成跑车，按 X 切换形态", 120))
    write("scenes/InappScene.json", shop())
    write("scenes/Loading_Levels.json", loading_screen("loading_Levels", "返回关卡地图", "提示：完成关卡即可解锁下一关", 60))
    write("scenes/LevelManager.json", level_select())
    write("scenes/Loading.json", loading_screen("loading_handler", "进入战场", "提示：消灭足够的敌人即可完成任务", 205))
    write("scenes/MainScene.json", level_scene())
    write("scenes/Loading_mm.json", loading_screen("loading_mm", "返回主菜单", "感谢你的评分！", 300))
    write("scenes/build.json", {"scenes": ["MainMenu", "Loading_Characters", "InappScene", "Loading_Levels",
                                           "LevelManager", "Loading", "MainScene", "Loading_mm"]})


if __name__ == "__main__":
    main()
