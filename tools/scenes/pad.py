"""Game pad buttons for every screen's interface: which pad button presses
which element. A pad press acts as a tap on the element's centre, so a button
under a dialog or a hidden one ignores it, and two elements may share a pad
button when only one of them is reachable at a time (a panel's main button and
the button of the dialog over it).

Menu screens also get the focus navigator (pad_navigator): the d-pad and the
left stick move a focus among every button a tap could reach, "A" presses it.
There an "A" shortcut marks the button a panel focuses first; the other
shortcuts (B closes, Y watches a video ...) still press their buttons."""
from .common import at, ui

MENU = {
    "/Canvas/Menu/PlayGroup/Play": "A",
    "/Canvas/Menu/Buttons/More": "X",
    "/Canvas/Menu/Buttons/Share": "Y",
    "/Canvas/Menu/Buttons/Exit": "B",
    "/Canvas/Menu/Sound": "Back",
    "/Canvas/RateDialog/Box/Rate": "A",
    "/Canvas/RateDialog/Box/NoThanks": "B",
    "/Canvas/ExitDialog/Box/Yes": "A",
    "/Canvas/ExitDialog/Box/No": "B",
    "/Canvas/CrossPromo/Box/Close": "B",
    "/Canvas/Interstitial/Panel/Install": "A",
    "/Canvas/Interstitial/Panel/Close": "B",
}

SHOP = {
    "/Canvas/Header/Back": "B",
    "/Canvas/Header/Coins/Video": "Y",
    "/Canvas/Previous": "DPadLeft",
    "/Canvas/Next": "DPadRight",
    "/Canvas/Buy": "A",   # Buy and Play share the spot: one shows at a time
    "/Canvas/Play": "A",
    "/Canvas/BuyPanel/Box/Video": "A",
    "/Canvas/BuyPanel/Box/Close": "B",
}

LEVEL_SELECT = {
    "/Canvas/Back": "B",
}

POLICY = {
    "/Canvas/Box/Agree": "A",
    "/Canvas/Box/Refuse": "B",
    "/Canvas/Box/Policy": "X",
}

# The launch splash's privacy notice.
SPLASH = {
    "/Splash/policy/Box/Agree": "A",
    "/Splash/policy/Box/Refuse": "B",
    "/Splash/policy/Box/Read": "X",
    "/Splash/policy/Box/Full": "Y",
    "/EyeProtection/Reminder/Box/OK": "A",
}

# The publisher's hub: the start button, and the panels that survive into the
# other screens (sign-in, lottery, stamina, the privacy notice, the eye
# reminder). A claim dialog's plain claim is "A", its video claim "Y" (as the
# shop's video).
HOME = {
    "/Canvas/Start": "A",
    "/AdMore/签到/Box/Close": "B",
    **{f"/AdMore/签到/主签到/Day{d}/guang": "A" for d in range(1, 8)},
    "/AdMore/签到/领取/单倍领取": "A",
    "/AdMore/签到/领取/双倍领取": "Y",
    "/AdMore/签到/签到成功/Box/OK": "A",
    "/AdMore/抽奖/主抽奖/领取": "A",
    "/AdMore/抽奖/主抽奖/关闭": "B",
    "/AdMore/抽奖/领取/单倍领取": "A",
    "/AdMore/抽奖/领取/双倍领取": "Y",
    "/AdMore/抽奖/领取成功/Box/OK": "A",
    "/AdMore/体力/Box/金币体力": "A",
    "/AdMore/体力/Box/视频体力": "Y",
    "/AdMore/体力/Box/Top/HomeBtn": "X",
    "/AdMore/体力/Box/Close": "B",
    "/AdMore/体力/获得体力/Box/OK": "A",
    "/AdMore/金币不足/金币激励": "A",
    "/AdMore/金币不足/Box/Close": "B",
    "/EyeProtection/Reminder/Box/OK": "A",
}

# In the level the sticks, jump (A), boost (LeftShoulder), attack (X), the
# car's pedals (triggers) and flight read the pad directly; these are the
# tap-only buttons.
LEVEL = {
    "/Canvas/HUD/PauseButton": "Start",
    "/Canvas/Controls/CarButton": "Y",
    "/Canvas/Controls/CarControls/RobotButton": "Y",
    "/Canvas/Controls/RobotControls/Power1": "RightShoulder",
    "/Canvas/Controls/RobotControls/Power2": "RightTrigger",
    # Only the car reads the left trigger (its brake); the pick-up is the robot's.
    "/Canvas/Controls/RobotControls/PickButton": "LeftTrigger",
    "/Canvas/InstructionPanel/Box/Continue": "A",
    "/Canvas/StoryPanel/Box/Continue": "A",
    "/Canvas/PausePanel/Box/Resume": "A",
    "/Canvas/PausePanel/Box/Restart": "X",
    "/Canvas/PausePanel/Box/Home": "B",
    "/Canvas/PausePanel/Box/Exit": "Y",
    "/Canvas/FailedPanel/Box/Restart": "A",
    "/Canvas/FailedPanel/Box/Home": "B",
    "/Canvas/MissionCompletePanel/Box/Next": "A",
    "/Canvas/MissionCompletePanel/Box/Home": "B",
    "/Canvas/MissionCompletePanel/Box/Rate": "Y",
}


def pad_shortcuts(objects, table):
    """Gives interface elements their game pad buttons: table maps an object's
    path ("/Canvas/Shop/Next") to a pad button name ("RightShoulder"). The pad
    presses the element as a tap on its centre would. A path that names no
    object is an error, so a renamed button cannot lose its shortcut quietly."""
    for path, pad in table.items():
        parts = path.strip("/").split("/")
        level, o = objects, None
        for name in parts:
            o = next((c for c in level if c.get("name") == name), None)
            if o is None:
                raise KeyError(f"pad shortcut {pad}: no object {path}")
            level = o.get("children", [])
        o.setdefault("components", []).append({"type": "PadShortcut", "button": pad})
    return objects


# Above every other canvas (the eye reminder's is 30000), so the frame is never
# hidden under the panel it marks.
NAVIGATOR_ORDER = 32000
FRAME = [1, 0.84, 0.25, 1]


def pad_navigator(objects):
    """Adds the screen's focus navigator: a canvas of its own, drawn last, with
    the frame that follows the focused button (hidden until a pad is used) and
    a light tick for each step (a press clicks as every button does)."""
    frame = ui("Frame", [at((0.5, 0.5), (0, 0), (100, 100)),
                         {"type": "Image", "sprite": "focus_frame", "imageType": "sliced", "color": FRAME,
                          "raycastTarget": False}], active=False)
    return objects + [ui("PadFocus", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                       "sortingOrder": NAVIGATOR_ORDER},
                                      {"type": "AudioSource", "clip": "tick", "volume": 0.4},
                                      {"type": "PadNavigator", "highlight": "/PadFocus/Frame", "tick": "/PadFocus"}],
                         [frame])]
