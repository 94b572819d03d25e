"""What stands behind every screen: sky, sun, a camera on the hero, the city
(the City template), and the robot the player chose with its car form,
standing on the plaza. On a screen they are props: no physics moves them and
no controls drive them."""


def sky():
    return {"name": "World", "components": [{"type": "RenderSettings", "skyTop": [0.25, 0.5, 0.9, 1],
                                             "skyHorizon": [0.78, 0.86, 0.96, 1], "ambient": [0.48, 0.52, 0.62, 1],
                                             "groundAmbient": [0.32, 0.3, 0.26, 1], "fog": True,
                                             "fogColor": [0.76, 0.84, 0.94, 1], "fogStart": 60, "fogEnd": 260}]}


def sun():
    return {"name": "Sun", "rotation": [48, -35, 0],
            "components": [{"type": "DirectionalLight", "color": [1, 0.95, 0.85, 1], "intensity": 1.05,
                            "shadows": True, "shadowDistance": 70}]}


def city():
    return {"template": "City"}


# The robots in the shop's order: the one the player chose stands on the
# plaza, with its own car form beside it (ChosenRobot shows them).
ROBOTS = ["Blaze", "Thunder", "Titan"]


def hero():
    # The robot templates are bare models: no physics or controller moves them.
    return {"name": "Hero", "position": [-3, 0, 2], "rotation": [0, 200, 0],
            "children": [{"template": "robots/" + r, "name": r} for r in ROBOTS]}


def car(spot=((5.5, 0, 5), -35)):
    (x, y, z), yaw = spot
    return {"name": "Car", "position": [x, y, z], "rotation": [0, yaw, 0],
            "children": [{"template": "robots/" + r + "Car", "name": r + "Car"} for r in ROBOTS]}


def chosen():
    return {"name": "ChosenRobot", "components": [{"type": "ChosenRobot", "robots": [f"/Hero/{r}" for r in ROBOTS],
                                                   "cars": [f"/Car/{r}Car" for r in ROBOTS]}]}


def backdrop(distance=13, height=4.2, yaw=160, look=2.4, car_spot=((5.5, 0, 5), -35)):
    """The city, the hero and the car, lit and seen by a camera on the hero;
    car_spot is where the car stands, ((x, y, z), yaw)."""
    return [
        sky(),
        sun(),
        {"name": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 500},
            {"type": "FollowCamera", "target": "/Hero", "distance": distance, "height": height,
             "lookHeight": look, "yaw": yaw, "smoothing": 0}]},
        city(),
        hero(),
        car(car_spot),
        chosen(),
    ]
