"""The story's part of the level's interface: the story panel (typed story
text, the speaker's portrait and its continue button), the typewriter's tick,
and the mission statement typed on the instruction panel. main_scene.py
places them; the level templates (levels.py) hold the Story components that
open the panel."""
from .common import FULL, GOLD, ORANGE, WHITE, at, call, label, panel, rect, ui
from .levels import LEVELS
from .story_texts import STORIES

PANEL = "/Canvas/StoryPanel"
TEXT = f"{PANEL}/Box/Text"
PORTRAIT = f"{PANEL}/Box/Portrait"
TICK = "/TypeTick"


def tick_sound():
    return {"name": "TypeTick", "components": [{"type": "AudioSource", "clip": "tick", "volume": 0.5}]}


def story_panel():
    """Hidden until a story opens; the lower half of the screen, so the street stays in view above it."""
    # The speaking story puts its speaker's picture here as it opens the panel.
    portrait = ui("Portrait", [at((0, 1), (92, -92), (120, 120)), {"type": "Image", "sprite": "portrait_radio",
                                                                   "color": WHITE}])
    text = ui("Text", [rect((0, 0), (1, 1), (80, 10), (-220, -70)),
                       {"type": "Text", "text": "", "fontSize": 30, "color": [0.92, 0.95, 1, 1],
                        "alignment": "upperLeft", "lineSpacing": 1.15, "raycastTarget": False}])
    cont = ui("Continue", [at((1, 0), (-130, 56), (210, 72)),
                           {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": ORANGE},
                           {"type": "Button", "onClick": [call(PANEL, "story_can_enem_contr.story_continue")]}], [
        ui("Icon", [at((0, 0.5), (40, 0), (34, 34)), {"type": "Image", "sprite": "play", "color": WHITE,
                                                       "raycastTarget": False}]),
        label("Label", "继续", 32, rect((0, 0), (1, 1), (18, 0), (-40, 0))),
    ], pad="A", path="StoryContinue")
    box = ui("Box", [rect((0, 0), (1, 0), (0, 40), (-120, 300), pivot=(0.5, 0)), panel([0.05, 0.08, 0.15, 0.94])], [
        ui("Header", [at((0, 1), (300, 0), (300, 52)), {"type": "Image", "sprite": "pill", "imageType": "sliced",
                                                         "color": [0.9, 0.55, 0.1, 1], "raycastTarget": False}],
           [label("Title", "剧情", 30, FULL, WHITE)]),
        portrait, text, cont,
        label("Hint", "击败新出现的敌人", 27, at((1, 0), (-130, 110), (260, 30)), GOLD),
    ])
    return ui("StoryPanel", [FULL, {"type": "Image", "color": [0.02, 0.03, 0.06, 0.35]},
                             {"type": "story_can_enem_contr", "story_canvas": PANEL}], [box], active=False, path=True)


def attach_mission_statement(canvas):
    """The instruction panel's statement label types the level's mission statement."""
    def find(node, names):
        if not names:
            return node
        for ch in node.get("children", []):
            if ch["name"] == names[0]:
                return find(ch, names[1:])
        raise KeyError("/".join(names))
    statement = find(canvas, ["InstructionPanel", "Box", "Statement"])
    # Between the level's number and the goals: three lines of the statement's size.
    for c in statement["components"]:
        if c["type"] == "RectTransform":
            c["anchoredPosition"] = [0, 32]
            c["sizeDelta"] = [-80, -365]
    statement["components"].append({"type": "MissonStatements", "missionStatements": [row["say"] for row in LEVELS],
                                     "letterPause": 0.06, "tik": TICK})


def link_stories(objects):
    """Each level template's Story components get the scene's panel, label, controls and tick."""
    levels = next(o for o in objects if o.get("name") == "Levels")
    for placed in levels["children"]:
        n = int(placed["name"][len("Level"):])
        links = {"story_canvas": PANEL, "mobile_control": "/Canvas/Controls", "story_statement_text": TEXT,
                 "tik": TICK, "portrait": PORTRAIT}
        sets = {f"Story{i}": {"Story": dict(links)} for i in range(1, len(STORIES.get(n, [])) + 1)}
        if sets:
            placed.setdefault("set", {}).update(sets)


def with_story(scene):
    """The level scene with the story's parts: the tick, the story panel over
    the play view (under the pause and end panels), the mission statement."""
    objects = scene["objects"]
    canvas = next(o for o in objects if o.get("name") == "Canvas")
    kids = canvas["children"]
    kids.insert(next(i for i, k in enumerate(kids) if k["name"] == "PausePanel"), story_panel())
    attach_mission_statement(canvas)
    objects.insert(objects.index(canvas), tick_sound())
    link_stories(objects)
    return scene
