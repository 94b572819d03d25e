"""What stands behind every screen: sky, sun, a camera on the robot, the city,
the robot and the car."""
from .city import city
from .common import group, mesh


def backdrop(distance=13, height=4.2, yaw=160, look=2.4):
    """The city, the robot and the car, lit and seen by a camera on the robot."""
    return [
        {"name": "World", "components": [{"type": "RenderSettings", "skyTop": [0.25, 0.5, 0.9, 1],
                                            "skyHorizon": [0.78, 0.86, 0.96, 1], "ambient": [0.48, 0.52, 0.62, 1],
                                            "groundAmbient": [0.32, 0.3, 0.26, 1], "fog": True,
                                            "fogColor": [0.76, 0.84, 0.94, 1], "fogStart": 60, "fogEnd": 260}]},
        {"name": "Sun", "rotation": [48, -35, 0],
         "components": [{"type": "DirectionalLight", "color": [1, 0.95, 0.85, 1], "intensity": 1.05,
                         "shadows": True, "shadowDistance": 70}]},
        {"name": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 500},
            {"type": "FollowCamera", "target": "/Robot", "distance": distance, "height": height,
             "lookHeight": look, "yaw": yaw, "smoothing": 0}]},
        {"name": "City", "children": city()},
        robot(),
        car(),
    ]


def robot():
    white, red, blue, dark, steel = [0.92, 0.92, 0.95, 1], [0.85, 0.15, 0.12, 1], [0.15, 0.3, 0.75, 1], [0.18, 0.2, 0.24, 1], [0.6, 0.63, 0.68, 1]
    p = "panels"
    parts = [
        mesh("Pelvis", "box", [0, 2.05, 0], [1.3, 0.5, 0.8], dark, pattern=p, shine=0.5),
        mesh("Torso", "box", [0, 2.9, 0], [1.6, 1.2, 1.0], red, pattern=p, shine=0.6),
        mesh("Chest", "box", [0, 3.05, 0.52], [1.2, 0.6, 0.12], [0.55, 0.8, 1.0, 1], shine=0.9, emission=0.25),
        mesh("Backpack", "box", [0, 3.0, -0.65], [1.2, 1.0, 0.4], steel, pattern=p, shine=0.5),
        mesh("Head", "box", [0, 3.85, 0.05], [0.6, 0.55, 0.6], white, pattern=p, shine=0.6),
        mesh("Visor", "box", [0, 3.88, 0.36], [0.46, 0.14, 0.04], [0.2, 0.95, 1.0, 1], emission=1.0, shadows=False),
        mesh("AntennaL", "box", [-0.24, 4.3, 0.05], [0.06, 0.5, 0.06], white),
        mesh("AntennaR", "box", [0.24, 4.3, 0.05], [0.06, 0.5, 0.06], white),
    ]
    for side, x in (("L", -1), ("R", 1)):
        parts += [
            mesh(f"Shoulder{side}", "box", [x * 1.1, 3.3, 0], [0.7, 0.5, 0.8], blue, pattern=p, shine=0.6),
            mesh(f"UpperArm{side}", "box", [x * 1.1, 2.75, 0], [0.4, 0.7, 0.45], steel, shine=0.5),
            mesh(f"Forearm{side}", "box", [x * 1.12, 2.1, 0.1], [0.5, 0.75, 0.55], white, pattern=p, shine=0.6, rot=[-12, 0, 0]),
            mesh(f"Fist{side}", "box", [x * 1.12, 1.6, 0.2], [0.42, 0.38, 0.42], dark, shine=0.4),
            mesh(f"Thigh{side}", "box", [x * 0.38, 1.45, 0], [0.5, 0.8, 0.55], steel, shine=0.5),
            mesh(f"Shin{side}", "box", [x * 0.4, 0.7, 0.02], [0.6, 0.85, 0.7], blue, pattern=p, shine=0.6),
            mesh(f"Wheel{side}", "cylinder", [x * 0.72, 0.75, -0.1], [0.5, 0.12, 0.5], dark, rot=[0, 0, 90], shine=0.2),
            mesh(f"Foot{side}", "wedge", [x * 0.4, 0.14, 0.15], [0.66, 0.28, 1.0], red, rot=[0, 180, 0], shine=0.5),
        ]
    return group("Robot", [-3, 0.35, 2], parts, rot=[0, 200, 0])


def car():
    yellow, dark, glass = [0.98, 0.75, 0.1, 1], [0.12, 0.12, 0.14, 1], [0.35, 0.55, 0.75, 1]
    parts = [
        mesh("Body", "box", [0, 0.65, 0], [1.9, 0.6, 4.2], yellow, shine=0.8),
        mesh("Hood", "wedge", [0, 1.05, 1.3], [1.8, 0.2, 1.4], yellow, rot=[0, 180, 0], shine=0.8),
        mesh("Cabin", "box", [0, 1.25, -0.4], [1.7, 0.6, 2.0], glass, shine=0.95),
        mesh("Roof", "box", [0, 1.58, -0.45], [1.72, 0.08, 1.8], yellow, shine=0.8),
        mesh("Spoiler", "box", [0, 1.25, -2.0], [1.8, 0.08, 0.35], dark),
        mesh("LampL", "box", [-0.65, 0.72, 2.11], [0.4, 0.16, 0.04], [1, 1, 0.9, 1], emission=1.0, shadows=False),
        mesh("LampR", "box", [0.65, 0.72, 2.11], [0.4, 0.16, 0.04], [1, 1, 0.9, 1], emission=1.0, shadows=False),
        mesh("TailL", "box", [-0.7, 0.75, -2.11], [0.35, 0.14, 0.04], [1, 0.1, 0.1, 1], emission=0.8, shadows=False),
        mesh("TailR", "box", [0.7, 0.75, -2.11], [0.35, 0.14, 0.04], [1, 0.1, 0.1, 1], emission=0.8, shadows=False),
    ]
    for k, (x, z) in enumerate([(-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35), (0.95, -1.35)]):
        parts.append(mesh(f"Wheel{k}", "cylinder", [x, 0.4, z], [0.8, 0.15, 0.8], dark, rot=[0, 0, 90], shine=0.1))
        parts.append(mesh(f"Hub{k}", "cylinder", [x * 1.07, 0.4, z], [0.4, 0.02, 0.4], [0.75, 0.75, 0.78, 1], rot=[0, 0, 90], shine=0.9))
    return group("Car", [5.5, 0.35, 5], parts, rot=[0, -35, 0])


