"""The city every screen stands in, written once as the template
assets/prefabs/City.json and placed by each screen: a five by five grid of
blocks between streets, towers of differing heights and colours with rooftop
gear, two small parks, street lamps, cars parked along the kerbs, and a plaza
with trees in the middle where the hero stands. Everything is drawn from one
seed, so the generator writes the same file every time."""
import random

from . import vehicles
from .common import group, mesh

SEED = 11
BLOCK, ROAD = 36.0, 12.0
PITCH = BLOCK + ROAD
N = 2  # blocks from the centre each way
PALETTE = [[0.78, 0.76, 0.72, 1], [0.62, 0.66, 0.72, 1], [0.72, 0.55, 0.45, 1], [0.45, 0.55, 0.66, 1],
           [0.85, 0.82, 0.74, 1], [0.55, 0.58, 0.6, 1], [0.68, 0.72, 0.78, 1], [0.84, 0.66, 0.46, 1],
           [0.6, 0.38, 0.32, 1], [0.42, 0.62, 0.62, 1]]
CAR_COLOURS = [[0.85, 0.15, 0.12, 1], [0.15, 0.35, 0.8, 1], [0.95, 0.95, 0.95, 1], [0.1, 0.1, 0.12, 1],
               [0.98, 0.75, 0.1, 1], [0.2, 0.6, 0.35, 1], [0.6, 0.62, 0.66, 1]]
PARKS = {(-1, 2), (2, -1)}  # blocks left green


def r2(v):
    return round(v, 2)


# Thin props: the level's follow camera shows the hero through them (SeeThrough).
SEE_THROUGH = [{"type": "SeeThrough"}]


def tree(name, pos):
    return group(name, pos, [
        mesh("Trunk", "cylinder", [0, 1.2, 0], [0.4, 1.2, 0.4], [0.42, 0.3, 0.2, 1]),
        mesh("Leaves", "sphere", [0, 3.4, 0], [2.8, 2.6, 2.8], [0.25, 0.55, 0.25, 1], shine=0.05),
    ], components=SEE_THROUGH)


def parked_car(name, pos, yaw, colour):
    # The lower body is the "Body" the level's colliders are made from (main_scene.city_colliders).
    spec = {"w": 1.8, "ln": 4.0, "colour": colour, "clear": 0.25, "low": 0.6, "shoulder": 0.1, "radius": 0.34,
            "cabin": (-0.3, 1.8, 0.42, 0.92), "lower_name": "Body", "shine": 0.7}
    return group(name, pos, vehicles.car(spec, detail=False), rot=[0, yaw, 0])


def plaza():
    kids = [mesh("Plaza", "box", [0, 0.32, 0], [BLOCK - 6, 0.05, BLOCK - 6], [0.62, 0.58, 0.52, 1], pattern="panels",
                 shine=0.1)]
    # No tree on the line a level walks in along from the west or the south: a canopy there fills the
    # middle of the opening view.
    for k, (tx, tz) in enumerate([(-13, -13), (13, -13), (-13, 13), (13, 13), (0, 14), (-8, -8)]):
        kids.append(tree(f"Tree{k}", [tx, 0.3, tz]))
    return kids


def park(rng):
    kids = [mesh("Lawn", "box", [0, 0.32, 0], [BLOCK - 4, 0.05, BLOCK - 4], [0.33, 0.56, 0.3, 1], pattern="grass",
                 shine=0.0)]
    for k in range(7):
        kids.append(tree(f"Tree{k}", [r2(rng.uniform(-14, 14)), 0.3, r2(rng.uniform(-14, 14))]))
    return kids


def towers(rng, bx, bz):
    """Two to four towers on a block, each a box with windows, a roof box and
    sometimes a water tank; taller next to the plaza, lower at the edge."""
    kids = []
    lots = [(-9, -9), (9, -9), (-9, 9), (9, 9)]
    rng.shuffle(lots)
    ring = max(abs(bx), abs(bz))
    for k, (lx, lz) in enumerate(lots[: rng.randint(2, 4)]):
        h = rng.choice([10, 14, 18, 24, 30, 40, 52]) * (1.4 if ring == 1 and rng.random() < 0.5 else 1.0)
        w, d = r2(rng.uniform(11, 16)), r2(rng.uniform(11, 16))
        col = rng.choice(PALETTE)
        top = r2(0.3 + h)
        kids.append(mesh(f"Tower{k}", "box", [lx, r2(0.3 + h / 2), lz], [w, r2(h), d], col, pattern="windows",
                         shine=0.35))
        kids.append(mesh(f"Roof{k}", "box", [r2(lx + rng.uniform(-2, 2)), r2(top + 1), r2(lz + rng.uniform(-2, 2))],
                         [r2(w * 0.4), 2, r2(d * 0.4)], [r2(c * 0.8) for c in col[:3]] + [1], shine=0.1))
        if rng.random() < 0.5:
            kids.append(mesh(f"Tank{k}", "cylinder", [r2(lx - w * 0.3), r2(top + 1.2), r2(lz + d * 0.3)],
                             [1.4, 1.2, 1.4], [0.5, 0.42, 0.36, 1], shine=0.2))
    for k, (px, pz) in enumerate([(-16.5, -16.5), (16.5, 16.5)]):
        kids.append(group(f"Lamp{k}", [px, 0.3, pz], [
            mesh("Pole", "cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], [0.25, 0.27, 0.3, 1], shine=0.6),
            mesh("Light", "sphere", [0, 5.1, 0], [0.6, 0.6, 0.6], [1, 0.92, 0.7, 1], emission=1.0, shadows=False),
        ], components=SEE_THROUGH))
    return kids


def template():
    rng = random.Random(SEED)
    objs = [mesh("Ground", "plane", [0, 0, 0], [40, 1, 40], [0.36, 0.52, 0.3, 1], pattern="grass", shine=0.0)]
    span = (2 * N + 1) * PITCH
    for i in range(-N, N + 1):
        # Streets between the blocks, both directions.
        c = (i + 0.5) * PITCH
        objs.append(mesh(f"RoadX{i}", "box", [0, 0.02, c], [span, 0.04, ROAD], [0.2, 0.2, 0.22, 1], pattern="road",
                         shine=0.1, shadows=False))
        objs.append(mesh(f"RoadZ{i}", "box", [c, 0.03, 0], [span, 0.04, ROAD], [0.2, 0.2, 0.22, 1], rot=[0, 90, 0],
                         pattern="road", shine=0.1, shadows=False))
    for bx in range(-N, N + 1):
        for bz in range(-N, N + 1):
            kids = [mesh("Sidewalk", "box", [0, 0.15, 0], [BLOCK, 0.3, BLOCK], [0.7, 0.7, 0.68, 1], shine=0.05)]
            if bx == 0 and bz == 0:
                kids += plaza()
            elif (bx, bz) in PARKS:
                kids += park(rng)
            else:
                kids += towers(rng, bx, bz)
            objs.append(group(f"Block_{bx}_{bz}", [bx * PITCH, 0, bz * PITCH], kids))
    # Cars parked along the kerbs, nose to tail with gaps, in both directions;
    # none on the streets round the plaza, where the hero's own car stands.
    cars = []
    for i in range(-N, N + 1):
        c = (i + 0.5) * PITCH
        for k in range(-N, N + 1):
            if rng.random() < 0.45 or (abs(c) < PITCH and k == 0):
                continue
            along = r2(k * PITCH + rng.uniform(-12, 12))
            side = rng.choice([-1, 1])
            kerb = r2(c + side * (ROAD / 2 - 1.6))
            colour = rng.choice(CAR_COLOURS)
            if rng.random() < 0.5:
                cars.append(parked_car(f"Car{len(cars)}", [along, 0, kerb], 90 if side > 0 else -90, colour))
            else:
                cars.append(parked_car(f"Car{len(cars)}", [kerb, 0, along], 0 if side > 0 else 180, colour))
    objs.append({"name": "Traffic", "children": cars})
    return {"name": "City", "children": objs}
