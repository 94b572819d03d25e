"""src/scenes/ScenePaths.h: what the game's code, its QA bot and its tests
know the scenes by, so that each is said once, in the generator. For each
scene, the path of every interface element marked on the node that builds it
(common.mark: a pad entry, a phone spot, or a path asked for), named after
the element (kCarButton) or after enough of its parents to tell two apart
(kPausePanelHome); and the levels' table (levels.py): their count and what
each objective waits for."""
import re

from . import inapp, level_manager, levels, main_menu, main_scene, publisher, robots
from .pad import _entries, walk

# The scenes listed, by their names in the build list, with their builders.
SCENES = [
    ("Splash", publisher.splash),
    ("Policy", publisher.policy),
    ("MainMenu", main_menu.scene),
    ("Home", publisher.home),
    ("InappScene", inapp.scene),
    ("LevelManager", level_manager.scene),
    ("MainScene", main_scene.scene),
]
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
# Parents that never tell two elements apart.
PLAIN = {"", "Canvas", "Box"}


def marked(doc):
    """The marked elements of one scene: (path, node) in tree order."""
    for path, o in walk(doc["objects"]):
        if "_path" in o or "_pad" in o or "_spot" in o:
            yield path, o


def names(items):
    """Each element's constant name: its own (or the one its mark gives),
    prefixed with its nearest parents' until no two elements share one."""
    rows = []
    for path, o in items:
        own = o["_path"] if isinstance(o.get("_path"), str) else o.get("name", "")
        if not IDENT.match(own):
            if "_path" in o:
                raise ValueError(f"{path}: give its path a name made of letters and digits")
            continue  # an element without a code name (the publisher's panels name theirs in Chinese)
        parents = [p for p in path.split("/")[:-1] if p not in PLAIN][::-1]
        rows.append([path, o, own, parents, 0])
    while True:
        seen = {}
        for r in rows:
            seen.setdefault(name_of(r), []).append(r)
        clashes = [group for group in seen.values() if len(group) > 1]
        if not clashes:
            return [(name_of(r), r[0], r[1]) for r in rows]
        for group in clashes:
            for r in group:
                if r[4] < len(r[3]) and IDENT.match(r[3][r[4]]):
                    r[4] += 1
                elif "_path" in r[1]:
                    raise ValueError(f"{r[0]}: two elements would be named {name_of(r)}; name one in its mark")
                else:
                    rows.remove(r)  # told apart only by a parent without a code name: left out


def name_of(row):
    _, _, own, parents, depth = row
    return "k" + "".join(reversed(parents[:depth])) + own


def describe(o):
    notes = []
    if "_pad" in o:
        notes.append("pad " + ", ".join(f"{pad} ({key})" if key else pad for pad, key in _entries(o["_pad"])))
    if "_spot" in o:
        (x, y), (w, h) = o["_spot"]
        notes.append(f"phone spot ({x}, {y}) {w} x {h}")
    return "; ".join(notes)


def needs_key():
    """The kNeedsKey rows: ten levels a line."""
    flags = ["true" if n in levels.KEY_LEVELS | levels.PRISONER_LEVELS else "false" for n in range(1, levels.LEVEL_COUNT + 1)]
    return ["    " + ", ".join(flags[i:i + 10]) + "," for i in range(0, len(flags), 10)]


def weakest_robot():
    return min(range(len(robots.ROBOTS)), key=lambda i: robots.ROBOTS[i]["stats"]["health"])


def header():
    out = ["// Written by tools/make_scenes.py (tools/scenes/scene_paths.py); rerun it rather than edit this.",
           "// The paths of the interface elements that the game's code, the QA bot and the tests press and",
           "// read, by scene, with each element's pad buttons and phone spot; and the levels' table.",
           "#pragma once", "", "namespace mecha {", "",
           "namespace levels {", "",
           "// The levels, in play order (the table in tools/scenes/levels.py).",
           f"inline constexpr int kLevelCount = {levels.LEVEL_COUNT};",
           "// Level n's objective (index n - 1) waits for the key, or the freed prisoner, besides the kills.",
           "inline constexpr bool kNeedsKey[kLevelCount] = {"] + needs_key() + ["};",
           "", "}  // namespace levels", "",
           "namespace robots {", "",
           "// The robots, in the shop's order (the table in tools/scenes/robots.py).",
           f"inline constexpr int kCount = {len(robots.ROBOTS)};",
           "// The one with the least health: the novice's robot in the QA bot's run.",
           f"inline constexpr int kWeakest = {weakest_robot()};",
           "", "}  // namespace robots", ""]
    for scene, build in SCENES:
        out += [f"namespace paths::{scene} {{", ""]
        seen = set()
        for name, path, o in names(marked(build())):
            if path in seen:
                raise ValueError(f"{scene}: {path} is marked twice")
            seen.add(path)
            note = describe(o)
            if note:
                out.append(f"// {note}")
            out.append(f'inline constexpr const char* {name} = "{path}";')
        out += ["", f"}}  // namespace paths::{scene}", ""]
    out += ["}  // namespace mecha", ""]
    return "\n".join(out)
