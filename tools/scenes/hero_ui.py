"""The hero abilities' part of the level's interface: the fly, fly-up and
fly-down buttons, the two special-power buttons and the car pick-up button
(inside the robot form's controls, so the car form hides them all), and the
stamina bar under the health bar. main_scene.py places them.

The three fly buttons stay active objects: the hero switches their images
(and with them their presses) on and off every physics step, so each is one
image with no parts of its own."""
from .common import FULL, WHITE, at, label, panel, ui

M = "/Canvas"
RC = f"{M}/Controls/RobotControls"
DARK = [0.05, 0.07, 0.12, 0.82]


def arrow_button(name, pos, size, color, virtual, spin):
    """One image: the arrow sprite turned to point up (90) or down (-90)."""
    o = ui(name, [at((1, 0), pos, (size, size)), {"type": "Image", "sprite": "arrow_right", "color": color,
                                                   "enabled": False},
                  {"type": "VirtualButton", "inputName": virtual}])
    o["rotation"] = [0, 0, spin]
    return o


def ability_button(name, pos, size, sprite, color, binding, text, active=False):
    return ui(name, [at((1, 0), pos, (size, size)), {"type": "Image", "sprite": "circle", "color": color},
                     {"type": "Button", "onClick": [binding]}], [
        ui("Ring", [FULL, {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.6], "raycastTarget": False}]),
        ui("Icon", [at((0.5, 0.5), (0, 8), (size * 0.5, size * 0.5)),
                    {"type": "Image", "sprite": sprite, "color": WHITE, "raycastTarget": False}]),
        label("Label", text, 20, at((0.5, 0), (0, 22), (size, 26))),
    ], active=active)


def hero_ability_buttons():
    fly = [
        # The toggle takes the jump button's place once the robot is in the air.
        arrow_button("FlyButton", (-300, 90), 120, [0.35, 0.9, 1, 0.95], "Fly", 90),
        arrow_button("FlyUp", (-430, 210), 110, [0.55, 1, 0.7, 0.95], "FlyUp", 90),
        arrow_button("FlyDown", (-430, 80), 110, [1, 0.8, 0.4, 0.95], "FlyDown", -90),
    ]
    return fly


def hero_flight_fields():
    """The hero controller's on-screen objects and flight inputs, for every robot."""
    return {
        "flyInput": {"keyboard": "X", "gamepad": "X", "onScreen": "Fly"},
        "flyUpInput": {"keyboard": "Space", "gamepad": "X", "onScreen": "FlyUp"},
        "flyDownInput": {"keyboard": "LeftShift", "gamepad": "X", "onScreen": "FlyDown"},
        "Fly_button": f"{RC}/FlyButton",
        "Fly_buttons_Up": f"{RC}/FlyUp",
        "Fly_buttons_Down": f"{RC}/FlyDown",
        "mobile_inputs": f"{RC}/GroundControls",
        "car_button": f"{M}/Controls/CarButton",
    }


def hero_hud():
    """The stamina bar, under the status panel: flight and sprint spend it."""
    return ui("HeroHUD", [FULL], [
        ui("StaminaPanel", [at((0, 1), (20, -120), (420, 40), pivot=(0, 1)), panel(DARK),
                            {"type": "stamina_bar", "bar": f"{M}/HeroHUD/StaminaPanel/StaminaBar"}], [
            ui("Icon", [at((0, 0.5), (24, 0), (28, 28)),
                        {"type": "Image", "sprite": "lightning", "color": [0.4, 0.9, 1, 1], "raycastTarget": False}]),
            ui("StaminaBack", [at((0, 0.5), (226, 0), (360, 18)),
                               {"type": "Image", "sprite": "pill", "imageType": "sliced", "color": [0.18, 0.2, 0.26, 1],
                                "raycastTarget": False}]),
            ui("StaminaBar", [at((0, 0.5), (226, 0), (352, 10)),
                              {"type": "Image", "color": [0.35, 0.85, 1, 1], "imageType": "filled",
                               "fillMethod": "horizontal", "fillAmount": 1, "raycastTarget": False}]),
        ]),
    ])
