"""Game pad buttons for every screen's interface: which pad button presses
which element. A pad press acts as a tap on the element's centre, so a button
under a dialog or a hidden one ignores it, and two elements may share a pad
button when only one of them is reachable at a time (a panel's main button and
the button of the dialog over it)."""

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

# In the level the sticks, jump (A), boost (LeftShoulder), attack (X), the
# car's pedals (triggers) and flight read the pad directly; these are the
# tap-only buttons.
LEVEL = {
    "/Canvas/HUD/PauseButton": "Start",
    "/Canvas/Controls/CarButton": "Y",
    # By a parked car the pick-up takes the to-car button's spot, and its pad button.
    "/Canvas/Controls/RobotControls/PickButton": "Y",
    "/Canvas/Controls/CarControls/RobotButton": "Y",
    "/Canvas/Controls/RobotControls/Power1": "RightShoulder",
    "/Canvas/Controls/RobotControls/Power2": "RightTrigger",
    "/Canvas/InstructionPanel/Box/Continue": "A",
    "/Canvas/StoryPanel/Box/Continue": "A",
    "/Canvas/PausePanel/Box/Resume": "A",
    "/Canvas/PausePanel/Box/Restart": "X",
    "/Canvas/PausePanel/Box/Home": "B",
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
