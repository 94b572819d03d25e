#!/usr/bin/env python3
"""Where an interface element of a scene sits on a 1280x720 window (or one of
another size), for driving the real window with xdotool: prints the element's
centre as "X Y" in window pixels (y down).

    tools/ui_where.py MainScene /Canvas/InstructionPanel/Box/Continue
    tools/ui_where.py --size 2400x1080 MainScene /Canvas/InstructionPanel/Box/Continue

It reads the scene file as the game's layout does (anchors, pivots, sizes;
placed templates with their overrides), for canvases of a 1280x720 reference
resolution that match width and height halfway, as the game's all do: on
another window the canvas scales by the square root of the two ratios."""
import json
import os
import sys

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
W, H = 1280, 720


def rect_of(node):
    for c in node.get("components", []):
        if c.get("type") == "RectTransform":
            return c
    return None


def expand(node):
    """A placed template as the loader sees it: the prefab's object with the overrides applied."""
    if "template" not in node:
        return node
    with open(os.path.join(ASSETS, "prefabs", node["template"] + ".json"), encoding="utf-8") as f:
        base = json.load(f)
    base = dict(base)
    for key in ("name", "active", "position"):
        if key in node:
            base[key] = node[key]
    for c in base.get("components", []):
        over = node.get("set", {}).get("", {}).get(c["type"])
        if over:
            c.update(over)
    return base


def child_rect(parent, rt):
    x0, y0, x1, y1 = parent
    amin, amax = rt.get("anchorMin", [0.5, 0.5]), rt.get("anchorMax", [0.5, 0.5])
    pivot, pos, size = rt.get("pivot", [0.5, 0.5]), rt.get("anchoredPosition", [0, 0]), rt.get("sizeDelta", [100, 100])
    ax0, ay0 = x0 + (x1 - x0) * amin[0], y0 + (y1 - y0) * amin[1]
    ax1, ay1 = x0 + (x1 - x0) * amax[0], y0 + (y1 - y0) * amax[1]
    w, h = ax1 - ax0 + size[0], ay1 - ay0 + size[1]
    px = ax0 + (ax1 - ax0) * pivot[0] + pos[0]
    py = ay0 + (ay1 - ay0) * pivot[1] + pos[1]
    return (px - w * pivot[0], py - h * pivot[1], px - w * pivot[0] + w, py - h * pivot[1] + h)


def main():
    args = sys.argv[1:]
    width, height = W, H
    if args and args[0] == "--size":
        width, height = (int(v) for v in args[1].split("x"))
        args = args[2:]
    scene, path = args[0], args[1]
    scale = ((width / W) * (height / H)) ** 0.5
    with open(os.path.join(ASSETS, "scenes", scene + ".json"), encoding="utf-8") as f:
        nodes = json.load(f)["objects"]
    r = (0, 0, width / scale, height / scale)
    for name in path.strip("/").split("/"):
        node = next((expand(n) for n in nodes if expand(n).get("name") == name), None)
        if node is None:
            sys.exit(f"ui_where: no {name} on the way to {path} in {scene}")
        rt = rect_of(node)
        if rt:
            r = child_rect(r, rt)
        nodes = node.get("children", [])
    print(round((r[0] + r[2]) / 2 * scale), round(height - (r[1] + r[3]) / 2 * scale))


if __name__ == "__main__":
    main()
