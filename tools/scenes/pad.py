"""Game pad buttons for every screen's interface: which pad button presses
which element. A pad press acts as a tap on the element's centre, so a button
under a dialog or a hidden one ignores it, and two elements may share a pad
button when only one of them is reachable at a time (a panel's main button and
the button of the dialog over it).

Menu screens also get the focus navigator (pad_navigator): the d-pad and the
left stick move a focus among every button a tap could reach, "A" presses it.
There an "A" shortcut marks the button a panel focuses first; the other
shortcuts (B closes, Y watches a video ...) still press their buttons.

An entry is a pad button name, a (pad button, key) pair, or a list of them
for an element that answers several. BACK is the keyboard key that the
phone's back button arrives as: it goes with the element that means "back"
on its screen or panel (close the dialog on top, leave the screen, pause the
level and resume it)."""
from .common import at, label, ui

BACK = "Escape"

# The pad's glyphs shown on the buttons of the panels that list them (while
# the pad is in use): the face buttons in their usual colours, the back
# button by its name.
GLYPHS = {"A": [0.3, 0.72, 0.3, 1], "B": [0.86, 0.26, 0.22, 1], "X": [0.2, 0.48, 0.92, 1],
          "Y": [0.93, 0.72, 0.1, 1], "Back": [0.42, 0.45, 0.52, 1]}
LEVEL_HINTS = ["/Canvas/PausePanel/"]


def pad_glyph(name, pad, x, height):
    """One pad button's glyph, a badge on the top edge of a button towards its
    right end (clear of the button's own label): a disc with the letter, or a
    pill with the name, edged in dark so it reads on any button colour. A pill
    is wider than the label's margin, so it sits on the corner itself, its end
    at the button's end and mostly above the top edge."""
    wide = len(pad) > 1
    h = round(height * 0.5)
    size = (round(h * 1.8) if wide else h, round(h * 0.8) if wide else h)
    sprite = {"sprite": "pill", "imageType": "sliced"} if wide else {"sprite": "circle"}
    pos = (x + 16 - size[0] / 2, size[1] / 2 - 2) if wide else (x - size[0] / 2, -4)
    return ui(name, [at((1, 1), pos, (size[0] + 6, size[1] + 6)),
                     {"type": "Image", **sprite, "color": [0.04, 0.05, 0.09, 1], "raycastTarget": False}], [
        ui("Face", [at((0.5, 0.5), (0, 0), size), {"type": "Image", **sprite, "color": GLYPHS[pad], "raycastTarget": False}]),
        label("Letter", pad.upper(), round(h * (0.45 if wide else 0.7))),
    ], active=False)


def _entries(value):
    for v in value if isinstance(value, list) else [value]:
        yield (v, "") if isinstance(v, str) else v


def walk(objects, parent=""):
    """Every object of a scene's tree, with its path ("/Canvas/Shop/Next")."""
    for o in objects:
        path = f"{parent}/{o.get('name', '')}"
        yield path, o
        yield from walk(o.get("children", []), path)


def pad_shortcuts(objects, hints=()):
    """Gives interface elements their game pad buttons (and keys): each element
    marked with a pad entry (see above; common.mark) gets a PadShortcut per
    button. The pad presses the element as a tap on its centre would. Elements
    under a path that starts with one of `hints` show their pad buttons'
    glyphs while the pad is in use."""
    for path, o in list(walk(objects)):
        value = o.get("_pad")
        if value is None:
            continue
        hinted = any(path.startswith(h) for h in hints)
        x = -16
        for pad, key in _entries(value):
            shortcut = {"type": "PadShortcut", "button": pad}
            if key:
                shortcut["key"] = key
            if hinted and pad in GLYPHS:
                height = next(c for c in o["components"] if c["type"] == "RectTransform")["sizeDelta"][1]
                glyph = pad_glyph(f"Pad{pad}", pad, x, height)
                x -= glyph["components"][0]["sizeDelta"][0] + 2
                o.setdefault("children", []).append(glyph)
                shortcut["hint"] = f"{path}/Pad{pad}"
            o.setdefault("components", []).append(shortcut)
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
