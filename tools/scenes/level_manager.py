"""LevelManager: level select, a placed LevelIcon template for each level
(five to a row), and the LevelIcon template itself."""
from .backdrop import backdrop
from .common import FULL, GOLD, GREEN, GREY, NAVY, RED, WHITE, at, button, call, canvas, confirm_dialog, label, mark, panel, ui
from .level_promo import other_games_button, promo_strip, promo_strip_feed
from .levels import LEVEL_COUNT
from .pad import BACK, pad_navigator, pad_shortcuts


LOCK_SHAKE = {"type": "Animator", "enabled": False, "states": [{
    "name": "Shake", "length": 0.36, "loop": False, "tracks": [
        {"part": "Icon", "keys": [{"t": t, "pos": [x, 0, 0], "rot": [0, 0, r]} for t, x, r in
                                  [(0, 0, 0), (0.06, -7, 14), (0.14, 6, -12), (0.22, -4, 8), (0.3, 2, -4), (0.36, 0, 0)]]}]}]}


def level_icon():
    return ui("LevelIcon", [at((0.5, 0.5), (0, 0), (102, 102)), panel([0.16, 0.36, 0.78, 0.95]),
                            {"type": "Button", "onClick": [], "sound": None},  # the manager clicks only for an open level
                            {"type": "Animator", "enabled": False, "states": [{
                                "name": "Newest", "length": 1.2, "loop": True, "tracks": [
                                    {"part": "Number", "keys": [{"t": 0, "pos": [0, 0, 0], "rot": [0, 0, -6]},
                                                                {"t": 0.6, "pos": [0, 10, 0], "rot": [0, 0, 6]},
                                                                {"t": 1.2, "pos": [0, 0, 0], "rot": [0, 0, -6]}]}]}]}],
              [label("Number", "1", 48, color=WHITE),
               # The lock overlay: child 1. It lets taps through to the button,
               # which ignores taps on locked levels itself.
               # Its animator shakes the padlock when a locked level is tapped.
               ui("Lock", [FULL, panel([0.07, 0.09, 0.15, 1]), LOCK_SHAKE], [
                   ui("Icon", [at((0.5, 0.5), (0, 0), (46, 46)),
                               {"type": "Image", "sprite": "lock", "color": [0.85, 0.88, 0.95, 1], "raycastTarget": False}])]),
               # A won level's tick in the top-right corner, shown by the manager.
               ui("Done", [at((1, 1), (-6, -6), (40, 40)),
                           {"type": "Image", "sprite": "circle", "color": [0.2, 0.72, 0.32, 1], "raycastTarget": False}],
                  [ui("Ring", [FULL, {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.9], "raycastTarget": False}]),
                   ui("Tick", [at((0.5, 0.5), (0, 0), (26, 26)),
                               {"type": "Image", "sprite": "check", "color": WHITE, "raycastTarget": False}])],
                  active=False)])


def reset_dialog(name, question, yes):
    path = f"/Canvas/{name}"
    d = confirm_dialog(name, question, yes, call(path, "ActiveSwitch.Hide"), size=34, box=(640, 320),
                       no_pad=["A", ("B", BACK)])
    box = d["children"][0]
    for o in box["children"]:
        if o["name"] == "Yes":
            mark(o, path=f"{name}Yes")
    return mark(d, path=True)


def scene():
    m = "/Canvas"
    icons = []
    for k in range(1, LEVEL_COUNT + 1):
        col, row = (k - 1) % 5, (k - 1) // 5
        icons.append({"template": "LevelIcon", "name": f"Level{k}",
                      "set": {"": {"RectTransform": {"anchoredPosition": [-268 + 134 * col, 195 - 130 * row]},
                                   "Button": {"onClick": [call(m, "LevelManager.MadClick", k)]}},
                              "Number": {"Text": {"text": str(k)}}}})
    c = canvas([
        ui("Shade", [FULL, {"type": "Image", "color": [0.03, 0.05, 0.1, 0.55], "raycastTarget": False}]),
        label("Title", "选择关卡", 54, at((0.5, 1), (0, -55), (600, 70)), GOLD),
        button("Back", at((0, 1), (102, -55), (84, 84)), "", NAVY, call(m, "LevelManager.Back"), sprite="circle", pad=("B", BACK),
               children=[ui("Icon", [at((0.5, 0.5), (0, 0), (44, 44)),
                                     {"type": "Image", "sprite": "arrow_left", "raycastTarget": False}])]),
        # The icons are Levels/Level1, Levels/Level2 ...: a grid narrow enough to
        # stand between the side columns on a 4:3 tablet.
        ui("Levels", [at((0.5, 0.5), (0, -30), (900, 560))], icons, path="LevelIcons"),
        # A column in the bottom-left corner, under the other-games button: on a
        # wide phone the screen is shorter in canvas units and a row under the
        # grid would cover its last row.
        ui("Tools", [at((0, 0), (60, 14), (160, 146), pivot=(0, 0))], [
            # Both resets lose progress that cannot come back: each asks first.
            button("ResetFlags", at((0.5, 1), (0, -21), (160, 42)), "重置关卡", GREY, call(f"{m}/ResetConfirm", "ActiveSwitch.Show"),
                   size=27, path=True),
            button("ResetAll", at((0.5, 1), (0, -73), (160, 42)), "清除进度", RED, call(m, "LevelManagerFunctions.ResetLevel"),
                   size=27, path=True),
            button("NextOpen", at((0.5, 1), (0, -125), (160, 42)), "解锁下一关", GREEN, call(m, "LevelManagerFunctions.NextLevelOpen"),
                   size=27, path=True),
        ]),
        other_games_button(),
        promo_strip(),
        promo_strip_feed(),
        # The focus starts on 取消 in both: two presses of A must not wipe the player's data.
        reset_dialog("ResetConfirm", "重置全部关卡？\n关卡进度清空，金币和机甲不变", call(m, "LevelManager.Reset")),
        reset_dialog("ClearConfirm", "清除全部进度？\n金币、机甲和关卡都将清空", call(m, "LevelManagerFunctions.ConfirmResetLevel")),
    ], [{"type": "LevelManager", "SceneToNavigate": "Loading", "NextLevel": 0,
         "MadIcons": [f"{m}/Levels/Level{k}" for k in range(1, LEVEL_COUNT + 1)], "Click": "/Click", "Denied": "/Denied"},
        {"type": "LevelManagerFunctions", "ClearConfirm": f"{m}/ClearConfirm"}])
    click = {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]}
    denied = {"name": "Denied", "components": [{"type": "AudioSource", "clip": "denied"}]}
    return {"objects": pad_navigator(pad_shortcuts(backdrop(distance=20, height=8, yaw=140, look=3) + [click, denied, c]))}

