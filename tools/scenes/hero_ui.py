"""The hero abilities' part of the level's interface: the fly, fly-up and
fly-down buttons, the two special-power buttons and the car pick-up button
(inside the robot form's controls, so the car form hides them all), and the
stamina bar under the health bar. main_scene.py places them."""


def hero_ability_buttons():
    return []
