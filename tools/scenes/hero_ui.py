"""The hero abilities' part of the level's interface: the fly, fly-up and
fly-down buttons, the two special-power buttons and the car pick-up button
(inside the robot form's controls, so the car form hides them all), and the
stamina bar under the health bar. main_scene.py places them.

The three fly buttons stay active objects: the hero switches their images
(and with them their presses) on and off every physics step, so each is one
image with no parts of its own."""
from .common import FULL, WHITE, at, call, label, panel, rect, ui
from . import hero_props, phone

M = "/Canvas"
RC = f"{M}/Controls/RobotControls"
DARK = [0.05, 0.07, 0.12, 0.82]


def fly_button(name, spot, sprite, virtual, **marks):
    """One image: a round button drawn whole in its sprite (disc, ring and
    icon), so switching the image off leaves nothing of it on screen."""
    return ui(name, [phone.place(spot), {"type": "Image", "sprite": sprite, "color": WHITE, "enabled": False},
                     {"type": "VirtualButton", "inputName": virtual}], spot=spot, **marks)


def ability_button(name, spot, sprite, color, binding, text, pad, active=False):
    side = phone.icon_side(spot)
    return ui(name, [phone.place(spot), {"type": "Image", "sprite": "circle", "color": color},
                     {"type": "Button", "onClick": [binding]}], [
        ui("Ring", [FULL, {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.6], "raycastTarget": False}]),
        ui("Icon", [at((0.5, 0.5), (0, 8), (side, side)),
                    {"type": "Image", "sprite": sprite, "color": WHITE, "raycastTarget": False}]),
        label("Label", text, 27, at((0.5, 0), (0, 22), (spot[1][0], 26))),
    ], active=active, spot=spot, pad=pad)


def hero_ability_buttons():
    fly = [
        # The toggle takes the jump button's place once the robot is in the air.
        fly_button("FlyButton", phone.JUMP, "button_fly", "Fly", path="FlyToggle"),
        fly_button("FlyUp", phone.CAR, "button_fly_up", "FlyUp"),
        fly_button("FlyDown", phone.JUMP, "button_fly_down", "FlyDown"),
    ]
    powers = [
        ability_button("Power1", phone.POWER, "lightning", [1, 0.5, 0.12, 0.95], call(M, "Power_Handler.Power1"), "重击",
                       "RightShoulder"),
        ability_button("Power2", phone.POWER, "glow", [0.2, 0.6, 1, 0.95], call(M, "Power_Handler.Power2"), "能量弹",
                       "RightTrigger"),
    ]
    # Only the car reads the left trigger (its brake); the pick-up and the
    # throw are the robot's, one at a time on one spot. The lift is the strike
    # button's context (by a parked car, on the ground, no enemy at the fists:
    # pick_script decides), so the to-car button keeps its own spot beside a
    # parked car.
    pick = ability_button("PickButton", phone.STRIKE, "car_lift", [0.95, 0.75, 0.15, 0.95],
                          call(M, "pick_script.pick_Car"), "举车", "LeftTrigger")
    # While the robot holds a car the same spot throws it: its own icon and colour.
    throw = ability_button("ThrowButton", phone.STRIKE, "car_throw", [0.95, 0.38, 0.15, 0.95],
                           call(M, "pick_script.throw_Car"), "扔车", "LeftTrigger")
    pick["components"].append({"type": "GiveWay", "to": [THROW_BUTTON]})
    return fly + powers + [pick, throw]


POWER_BUTTONS = [f"{RC}/Power1", f"{RC}/Power2"]
PICK_BUTTON = f"{RC}/PickButton"
THROW_BUTTON = f"{RC}/ThrowButton"


def hero_abilities():
    """The hero abilities' components on the level's canvas."""
    return [{"type": "Power_Handler", "Power_btn_1": POWER_BUTTONS[0], "Power_btn_2": POWER_BUTTONS[1],
             "particle_Prefab_1": "hero/SmashEffect", "particle_Prefab_2": "hero/Projectile",
             "sound_power_1": "/PowerSound1", "sound_power_2": "/PowerSound2", "cracks_collider": "hero/Cracks",
             "Projectile_position": [0, 1.5, 1.4], "Projectile_Rotation": [0, 0, 0]},
            {"type": "pick_script", "pickButton": PICK_BUTTON, "throwButton": THROW_BUTTON,
             **{f"car{k}": f"hero/ThrowCar{k}" for k in range(1, 8)}}]


def hero_world():
    """The abilities' sounds."""
    return [{"name": "PowerSound1", "components": [{"type": "AudioSource", "clip": "blast"}]},
            {"name": "PowerSound2", "components": [{"type": "AudioSource", "clip": "power"}]}]


def hero_anchors(r):
    """Points on every robot the abilities use: where the smash effect and the
    projectile start, the aim the projectile follows. Scaled with the robot."""
    s = r["scale"]
    return [{"name": "SmashPoint", "tag": "particle_Obj_1", "position": [0, 0.1, round(1.3 * s, 2)]},
            {"name": "ProjectilePoint", "tag": "particle_Obj_2", "position": [0, round(1.5 * s, 2), round(1.4 * s, 2)]},
            {"name": "Aim", "tag": "paticle_location", "position": [0, round(1.5 * s, 2), 0]},
            # Where a lifted car rests: on the fists raised over the head (the
            # car's origin is its underside), a little forward of the head.
            {"name": "LiftPoint", "tag": "generate_car", "position": [0, round(r["capsule"]["height"] + 0.4, 2),
                                                                      round(0.2 * s, 2)]}]


def hero_level_props(n):
    return hero_props.level_props(n, POWER_BUTTONS, PICK_BUTTON, "/HeroCamera")


def hero_flight_fields():
    """The hero controller's on-screen objects and flight inputs, for every robot."""
    return {
        "flyInput": {"keyboard": "X", "gamepad": "X", "onScreen": "Fly"},
        "flyUpInput": {"keyboard": "Space", "gamepad": "A", "onScreen": "FlyUp"},
        "flyDownInput": {"keyboard": "LeftShift", "gamepad": "B", "onScreen": "FlyDown"},
        "Fly_button": f"{RC}/FlyButton",
        "Fly_buttons_Up": f"{RC}/FlyUp",
        "Fly_buttons_Down": f"{RC}/FlyDown",
        "mobile_inputs": f"{RC}/GroundControls",
        "car_button": f"{M}/Controls/CarButton",
        "power1": POWER_BUTTONS[0],
        "power2": POWER_BUTTONS[1],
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


MAP_SCALE = 1.8      # interface units per metre
CITY_HALF = 124      # metres from the city's centre to its edge walls
STREETS = [-72, -24, 24, 72]
STREET_WIDTH = 12
MAP_DOTS = 12


def hero_minimap():
    """The minimap: the city's streets drawn to scale on a plan that
    minimap_view slides under the centre, where the hero's arrow turns with
    its heading; red dots are the enemies near it, a gold key the key, an
    orange 救 the captive. The plan turns with the camera (the view's heading
    is up) and the north mark rides the rim on north's bearing. Markers off the
    map ride its edge: the key, the captive and, once few are left, the last
    enemies (their dots ringed in white)."""
    side = 2 * CITY_HALF * MAP_SCALE
    road = [0.55, 0.6, 0.7, 0.95]
    streets = []
    for k, v in enumerate(STREETS):
        streets.append(ui(f"StreetX{k}", [at((0.5, 0.5), (0, v * MAP_SCALE), (side, STREET_WIDTH * MAP_SCALE)),
                                          {"type": "Image", "color": road, "raycastTarget": False}]))
        streets.append(ui(f"StreetZ{k}", [at((0.5, 0.5), (v * MAP_SCALE, 0), (STREET_WIDTH * MAP_SCALE, side)),
                                          {"type": "Image", "color": road, "raycastTarget": False}]))
    city = ui("City", [at((0.5, 0.5), (0, 0), (side, side)),
                       {"type": "Image", "color": [0.16, 0.3, 0.2, 1], "raycastTarget": False}], streets)
    dots = [ui(f"Dot{k}", [at((0.5, 0.5), (0, 0), (12, 12)),
                           {"type": "Image", "sprite": "circle", "color": [1, 0.25, 0.2, 1], "raycastTarget": False}],
               [ui("Edge", [at((0.5, 0.5), (0, 0), (22, 22)),
                            {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.95], "raycastTarget": False}],
                   active=False)],
               active=False) for k in range(MAP_DOTS)]
    # The key (the level's objective prop): a gold key on a dark disc, on the edge when it lies off the map.
    goal = ui("Goal", [at((0.5, 0.5), (0, 0), (26, 26)),
                       {"type": "Image", "sprite": "circle", "color": [0.1, 0.08, 0.02, 0.9], "raycastTarget": False}],
              [ui("Key", [at((0.5, 0.5), (0, 0), (20, 20)),
                          {"type": "Image", "sprite": "key", "color": [1, 0.85, 0.2, 1], "raycastTarget": False}])],
              active=False)
    # The captive (level 8's prisoner): 救 on an orange disc, until freed.
    captive = ui("Prisoner", [at((0.5, 0.5), (0, 0), (26, 26)),
                              {"type": "Image", "sprite": "circle", "color": [1, 0.55, 0.1, 1], "raycastTarget": False}],
                 [label("Text", "救", 17, at((0.5, 0.5), (0, 0), (26, 24)), [0.1, 0.05, 0, 1])],
                 active=False)
    view = f"{M}/HUD/MiniMap"
    return ui("MiniMap", [at((1, 1), (-20, -100), (170, 170), pivot=(1, 1)), panel([0.07, 0.09, 0.1, 1]),
                          {"type": "minimap_view", "plan": f"{view}/Plan/City", "hero": f"{view}/Plan/Hero",
                           "enemyDots": [f"{view}/Plan/Dot{k}" for k in range(MAP_DOTS)], "goalDot": f"{view}/Plan/Goal",
                           "prisonerDot": f"{view}/Plan/Prisoner", "north": f"{view}/North", "northRadius": 66,
                           "scale": MAP_SCALE, "radius": 77}], [
        ui("Plan", [rect((0, 0), (1, 1), (0, 0), (-16, -16)), {"type": "Mask"}], [city] + dots + [goal, captive] + [
            ui("Hero", [at((0.5, 0.5), (0, 0), (26, 26)),
                        {"type": "Image", "sprite": "arrow_right", "color": [1, 0.85, 0.2, 1], "raycastTarget": False}]),
        ]),
        ui("Frame", [FULL, {"type": "Image", "sprite": "panel_outline", "imageType": "sliced", "color": [1, 1, 1, 0.5],
                            "raycastTarget": False}]),
        # On a dark disc so it reads over the streets wherever it rides; the
        # letter at the smallest size text may have.
        ui("North", [at((0.5, 0.5), (0, 66), (36, 36)),
                     {"type": "Image", "sprite": "circle", "color": [0.08, 0.1, 0.14, 0.9], "raycastTarget": False}],
           [label("Text", "北", 27, at((0.5, 0.5), (0, 0), (36, 32)), [1, 0.4, 0.35, 1])]),
    ])
