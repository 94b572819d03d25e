"""Pieces every screen is built from: meshes and groups for the world, the
interface widgets, the colours and links the screens share, and the writer."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
STORE_PAGE = "https://store.example.com/apps/mecha-city"
DEVELOPER_PAGE = "https://store.example.com/developers/iron-fox-studio"

NAVY = [0.06, 0.09, 0.16, 0.86]
# The shade behind a modal panel. Deep enough that nothing under it reads as
# live: at lighter shades the saturated controls (the red strike button, a
# promotion's picture) still looked lit and pressable beside the panel.
DIM = [0.02, 0.03, 0.06, 0.78]
GOLD = [1, 0.82, 0.3, 1]
WHITE = [1, 1, 1, 1]
BLUE = [0.2, 0.55, 1, 1]
ORANGE = [1, 0.55, 0.15, 1]
GREEN = [0.25, 0.8, 0.45, 1]
RED = [0.9, 0.3, 0.25, 1]
GREY = [0.35, 0.4, 0.5, 1]


# ------------------------------------------------------------------ world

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


# ------------------------------------------------------------------ interface

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def at(anchor, pos, size, pivot=(0.5, 0.5)):
    return rect(anchor, anchor, pos, size, pivot)


FULL = rect((0, 0), (1, 1))


def ui(name, comps, children=None, active=True, tag=None, **marks):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return mark(o, **marks)


def mark(o, pad=None, spot=None, path=None):
    """What the rest of the game knows an interface element by, said once on the
    node that builds it: `pad`, its game pad buttons (an entry as pad.py
    describes; pad_shortcuts turns it into PadShortcut components); `spot`,
    the phone spot it stands on (its place was built from it); `path`, True
    (or the name to give it) to list its path in ScenePaths.h for the code and
    the tests. An element with a pad or a spot is listed too. The marks are
    the generator's own: the written files never hold them."""
    if pad is not None:
        o["_pad"] = pad
    if spot is not None:
        o["_spot"] = spot
    if path is not None:
        o["_path"] = path
    return o


def label(name, text, size, r=FULL, color=WHITE, align="middleCenter", wrap=True):
    t = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if not wrap:
        t["wrap"] = False
    return ui(name, [r, t])


def panel(color, sprite="panel"):
    return {"type": "Image", "sprite": sprite, "imageType": "sliced", "color": color}


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, r, text, color, binding, size=34, sprite="pill", children=None, **marks):
    kids = [label("Label", text, size)] + (children or [])
    return ui(name, [r, panel(color, sprite), {"type": "Button", "onClick": [binding] if binding else []}], kids, **marks)


def confirm_dialog(name, question, yes, no, size=40, box=(600, 300), yes_pad=None, no_pad=None):
    """The game's yes/no question: a shade over the screen, the question, 确定
    (yes) and 取消 (no). Hidden until something shows it; `no` is the binding
    that hides it again (the dialog carries an ActiveSwitch for that).
    yes_pad and no_pad are the two buttons' pad entries."""
    return ui(name, [FULL, {"type": "Image", "color": DIM}, {"type": "ActiveSwitch"}], [
        ui("Box", [at((0.5, 0.5), (0, 0), box), panel([0.06, 0.09, 0.16, 0.98])], [
            label("Question", question, size, rect((0, 0.5), (1, 0.95))),
            button("Yes", at((0.5, 0), (-130, 70), (220, 72)), "确定", RED, yes, pad=yes_pad),
            button("No", at((0.5, 0), (130, 70), (220, 72)), "取消", BLUE, no, pad=no_pad),
        ]),
    ], active=False)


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
        kids.append(label("Percent", "0%", 27, at((1, 0.5), (50, 0), (90, 34)), [0.8, 1, 0.85, 1]))
        comps[2]["percent"] = f"/Canvas/{name}/Percent"
    return ui(name, comps, kids)


def dumps(value, level=0):
    """JSON with one member per line, except that a list of numbers (a position,
    a colour) stays on one line. The generator's own marks (members starting
    with "_", see mark) are left out."""
    if isinstance(value, dict):
        value = {k: v for k, v in value.items() if not k.startswith("_")}
    if isinstance(value, dict) and value:
        pad = " " * (level + 1)
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, level + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * level + "}"
    if isinstance(value, list) and value:
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        pad = " " * (level + 1)
        return "[\n" + ",\n".join(pad + dumps(v, level + 1) for v in value) + "\n" + " " * level + "]"
    return json.dumps(value, ensure_ascii=False)


def write(path, doc, root=ROOT):
    """Writes one generated file under root (assets/ unless told): a document
    as JSON, a text as it is."""
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        if isinstance(doc, str):
            f.write(doc)
        else:
            f.write(dumps(doc))
            f.write("\n")
