#!/usr/bin/env python3
"""Writes every generated scene and template under assets/: the scene chain
(MainMenu, Loading_Characters, InappScene, Loading_Levels, LevelManager,
Loading, MainScene, Loading_mm), the build list, the City, LevelIcon and
PromoBanner templates, the robots, the levels and what they are made of, the
passers-by, and the RenderTest demo, and src/scenes/ScenePaths.h, the scenes' element paths and the levels' table for
the code. Each scene is built by its own module in tools/scenes/; rerun this
after changing one (the output is committed, and two runs write the same
bytes)."""
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from scenes import (city, hero_props, inapp, level_manager, levels, loading, main_menu, main_scene,  # noqa: E402
                    level_promo, people, publisher, render_test, robots, scene_paths, world_props)
from scenes.common import ROOT, write  # noqa: E402

# A launch opens the splash with the privacy notice (index 0); consent, there or
# on the full policy screen, loads the scene at index 2: the main menu.
BUILD_LIST = ["Splash", "Policy", "MainMenu", "Loading_Characters", "Home", "InappScene", "Loading_Levels",
              "LevelManager", "Loading", "MainScene", "Loading_mm", "1"]


REPO = os.path.normpath(os.path.join(ROOT, ".."))


def outputs():
    """Every generated file, by its path in the repository, with what writes it."""
    return [("assets/" + p, build) for p, build in asset_outputs()] + [
        ("src/scenes/ScenePaths.h", scene_paths.header),
    ]


def asset_outputs():
    """Every generated file under assets/, by its path there, with what writes it."""
    return [
        ("prefabs/City.json", city.template),
        ("prefabs/LevelIcon.json", level_manager.level_icon),
        ("prefabs/PromoBanner.json", main_menu.promo_banner),
        ("prefabs/PromoSlide.json", level_promo.promo_slide),
    ] + robots.outputs() + world_props.outputs() + people.outputs() + hero_props.outputs() + levels.outputs() + [
        ("scenes/MainMenu.json", main_menu.scene),
        ("scenes/Loading_Characters.json", loading.characters),
        ("scenes/InappScene.json", inapp.scene),
        ("scenes/Loading_Levels.json", loading.levels),
        ("scenes/LevelManager.json", level_manager.scene),
        ("scenes/Loading.json", loading.level),
        ("scenes/MainScene.json", main_scene.scene),
        ("scenes/Loading_mm.json", loading.main_menu),
    ] + publisher_outputs() + [
        ("scenes/build.json", lambda: {"scenes": BUILD_LIST}),
        ("scenes/RenderTest.json", render_test.scene),
    ]


def publisher_outputs():
    """The publisher's scenes: its hub, the consent screen and the numbered scene the hub starts."""
    return [
        ("scenes/Splash.json", publisher.splash),
        ("scenes/Home.json", publisher.home),
        ("scenes/Policy.json", publisher.policy),
        ("scenes/1.json", publisher.numbered),
    ]


def generate(root):
    for path, build in outputs():
        write(path, build(), root)


def check():
    """Generates twice into scratch folders: both runs must match each other and
    the committed files. Returns the process exit status."""
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        generate(a)
        generate(b)
        committed = lambda p: os.path.join(REPO, p)  # noqa: E731
        stale = [p for p, _ in outputs()
                 if not os.path.exists(committed(p)) or not filecmp.cmp(os.path.join(a, p), committed(p), shallow=False)]
        unstable = [p for p, _ in outputs() if not filecmp.cmp(os.path.join(a, p), os.path.join(b, p), shallow=False)]
    for p in unstable:
        print(f"make_scenes: two runs wrote different {p}")
    for p in stale:
        print(f"make_scenes: {p} differs from what tools/make_scenes.py writes; rerun it and commit the result")
    return 1 if stale or unstable else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    generate(REPO)
