#!/usr/bin/env python3
"""Writes every generated scene and template under assets/: the scene chain
(MainMenu, Loading_Characters, InappScene, Loading_Levels, LevelManager,
Loading, MainScene, Loading_mm), the build list, the LevelIcon template and the
RenderTest demo. Each scene is built by its own module in tools/scenes/; rerun
this after changing one (the output is committed)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenes import city, inapp, level_manager, loading, main_menu, main_scene, publisher, render_test  # noqa: E402
from scenes.common import write  # noqa: E402

# Index 2 is the publisher's hub: its consent screen's "agree" loads the scene at index 2.
BUILD_LIST = ["MainMenu", "Loading_Characters", "Home", "InappScene", "Loading_Levels", "LevelManager", "Loading",
              "MainScene", "Loading_mm", "Policy", "1"]


def main():
    # Each screen draws the next city from one seeded stream, in this order.
    city.reset()
    write("prefabs/LevelIcon.json", level_manager.level_icon())
    write("scenes/MainMenu.json", main_menu.scene())
    write("scenes/Loading_Characters.json", loading.characters())
    write("scenes/InappScene.json", inapp.scene())
    write("scenes/Loading_Levels.json", loading.levels())
    write("scenes/LevelManager.json", level_manager.scene())
    write("scenes/Loading.json", loading.level())
    write("scenes/MainScene.json", main_scene.scene())
    write("scenes/Loading_mm.json", loading.main_menu())
    write_publisher_scenes()
    write("scenes/build.json", {"scenes": BUILD_LIST})
    city.reset()
    write("scenes/RenderTest.json", render_test.scene())


def write_publisher_scenes():
    write("scenes/Home.json", publisher.home())
    write("scenes/Policy.json", publisher.policy())
    write("scenes/1.json", publisher.numbered())


if __name__ == "__main__":
    main()
