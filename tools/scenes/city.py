"""The city every screen stands in, written once as the template
assets/prefabs/City.json and placed by each screen: a five by five grid of
blocks between streets, towers of differing heights and colours with rooftop
gear, two small parks, street lamps, cars parked along the kerbs, and a plaza
with trees in the middle where the hero stands. Shop fronts with awnings and
signs line the street floors, roofs carry tanks, signs and masts, and the
tallest towers wear a crown and a spire. Beyond the streets one can play in
the city goes on to the haze: rings of plainer blocks on the same grid, two
landmark towers, and a harbour with quays, cranes and ships on the south
side, so that no view ends at a wall. Everything is drawn from fixed seeds,
so the generator writes the same file every time; the play area's blocks
keep their own seed, and what dresses them draws from another, so the
streets' solid shapes never move when the dressing changes."""
import math
import random

from . import vehicles
from .common import group, mesh

SEED = 11
DRESS_SEED = 23   # shop fronts, roof gear, landmarks' details
FAR_SEED = 37     # the blocks beyond the play area
BLOCK, ROAD = 36.0, 12.0
PITCH = BLOCK + ROAD
N = 2  # blocks from the centre each way
PALETTE = [[0.78, 0.76, 0.72, 1], [0.62, 0.66, 0.72, 1], [0.72, 0.55, 0.45, 1], [0.45, 0.55, 0.66, 1],
           [0.85, 0.82, 0.74, 1], [0.55, 0.58, 0.6, 1], [0.68, 0.72, 0.78, 1], [0.84, 0.66, 0.46, 1],
           [0.6, 0.38, 0.32, 1], [0.42, 0.62, 0.62, 1]]
CAR_COLOURS = [[0.85, 0.15, 0.12, 1], [0.15, 0.35, 0.8, 1], [0.95, 0.95, 0.95, 1], [0.1, 0.1, 0.12, 1],
               [0.98, 0.75, 0.1, 1], [0.2, 0.6, 0.35, 1], [0.6, 0.62, 0.66, 1]]
PARKS = {(-1, 2), (2, -1)}  # blocks left green
FAR = 5            # blocks from the centre each way, skyline included
HARBOUR_Z = -3     # block rows at or below this are the harbour's water
EDGE = 124         # the play area's edge (the level's walls stand there)
HARBOUR_EDGE = -EDGE - 6  # the quay's water side
LANDMARK_BLOCKS = {(-4, 3), (4, 4)}
SIGN_COLOURS = [[1, 0.35, 0.3, 1], [0.3, 0.8, 1, 1], [1, 0.85, 0.3, 1], [0.5, 1, 0.5, 1], [1, 0.5, 0.9, 1]]
AWNING_COLOURS = [[0.8, 0.2, 0.18, 1], [0.2, 0.45, 0.75, 1], [0.95, 0.7, 0.2, 1], [0.25, 0.6, 0.4, 1],
                  [0.9, 0.9, 0.88, 1]]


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
    design = {"w": 1.8, "ln": 4.0, "colour": colour, "clear": 0.25, "low": 0.6, "shoulder": 0.1, "radius": 0.34,
            "cabin": (-0.3, 1.8, 0.42, 0.92), "lower_name": "Body", "shine": 0.7}
    return group(name, pos, vehicles.car(design, detail=False), rot=[0, yaw, 0])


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


def towers(rng, bx, bz, dress_rng):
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
    kids += dress(dress_rng, kids, bx, bz)
    for k, (px, pz) in enumerate([(-16.5, -16.5), (16.5, 16.5)]):
        kids.append(group(f"Lamp{k}", [px, 0.3, pz], [
            mesh("Pole", "cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], [0.25, 0.27, 0.3, 1], shine=0.6),
            mesh("Light", "sphere", [0, 5.1, 0], [0.6, 0.6, 0.6], [1, 0.92, 0.7, 1], emission=1.0, shadows=False),
        ], components=SEE_THROUGH))
    return kids


def dress(rng, kids, bx, bz):
    """What dresses a block's towers: on each face towards a street a shop
    front (glass, an awning, a lit sign) at street level; on roofs now and then
    a sign on legs or a mast; on the tallest a crown and a spire. None of it is
    solid: the level's colliders are the towers' own boxes."""
    out = []
    for t in [o for o in kids if o["name"].startswith("Tower")]:
        k = t["name"][5:]
        (lx, ty, lz), (w, h, d) = t["position"], t["scale"]
        top = r2(ty + h / 2)
        # Faces towards the streets: the block's edges are at +-18.
        for fx, fz in ((1 if lx > 0 else -1, 0), (0, 1 if lz > 0 else -1)):
            if rng.random() < 0.25:
                continue
            along = d if fx else w
            face = [r2(lx + fx * (w / 2 + 0.06)), 0, r2(lz + fz * (d / 2 + 0.06))]
            rot = [0, 90 if fx else 0, 0]
            span = r2(along * rng.uniform(0.5, 0.8))
            awning = rng.choice(AWNING_COLOURS)
            sign = rng.choice(SIGN_COLOURS)
            off = lambda o: [r2(face[0] + fx * o), 0, r2(face[2] + fz * o)]
            # The awning and the sign hang over the pavement: the level's camera shows the hero through them.
            hanging = [
                mesh(f"Awning{k}{'X' if fx else 'Z'}", "wedge", [off(0.6)[0], 3.1, off(0.6)[2]], [span + 0.4, 0.35, 1.2],
                     awning, rot=[0, rot[1] + 180 if (fx > 0 or fz > 0) else rot[1], 0], shine=0.2, shadows=False),
                mesh(f"ShopSign{k}{'X' if fx else 'Z'}", "box", [off(0.05)[0], 3.75, off(0.05)[2]],
                     [r2(span * 0.6), 0.55, 0.1], sign, rot=rot, emission=0.6, shadows=False),
            ]
            for m in hanging:
                m["components"] += SEE_THROUGH
            out += [
                mesh(f"Shop{k}{'X' if fx else 'Z'}", "box", [off(0)[0], 1.65, off(0)[2]], [span, 2.3, 0.08],
                     [0.2, 0.28, 0.34, 1], rot=rot, shine=0.9, emission=0.12, shadows=False),
            ] + hanging
        roll = rng.random()
        if h >= 40:
            out += [mesh(f"Crown{k}", "box", [lx, r2(top + 1.5), lz], [r2(w * 0.7), 3, r2(d * 0.7)],
                         [0.8, 0.82, 0.86, 1], pattern="windows", shine=0.5),
                    mesh(f"Spire{k}", "cylinder", [lx, r2(top + 9), lz], [0.3, 6, 0.3], [0.75, 0.77, 0.8, 1], shine=0.8),
                    mesh(f"Beacon{k}", "sphere", [lx, r2(top + 15.2), lz], [0.7, 0.7, 0.7], [1, 0.2, 0.15, 1],
                         emission=1.0, shadows=False)]
        elif roll < 0.35:
            sx = r2(lx + rng.uniform(-1.5, 1.5))
            out += [mesh(f"Billboard{k}", "box", [sx, r2(top + 3.2), r2(lz - d * 0.25)], [r2(w * 0.6), 2.4, 0.2],
                         rng.choice(SIGN_COLOURS), emission=0.5, shine=0.3),
                    mesh(f"Legs{k}", "box", [sx, r2(top + 1), r2(lz - d * 0.25)], [r2(w * 0.5), 2, 0.12],
                         [0.3, 0.3, 0.32, 1], shine=0.4)]
        elif roll < 0.6:
            out += [mesh(f"Mast{k}", "cylinder", [r2(lx + w * 0.3), r2(top + 3), r2(lz - d * 0.3)], [0.12, 3, 0.12],
                         [0.4, 0.42, 0.45, 1], shine=0.6),
                    mesh(f"Dish{k}", "sphere", [r2(lx + w * 0.3), r2(top + 2), r2(lz - d * 0.3 + 0.4)], [1.2, 1.2, 0.4],
                         [0.85, 0.85, 0.86, 1], shine=0.6)]
    return out


def far_block(rng, bx, bz):
    """A block beyond the play area: two to four plain towers, lit windows and
    a roof, taller the farther out, seen through the haze."""
    kids = [mesh("Pavement", "box", [0, 0.15, 0], [BLOCK, 0.3, BLOCK], [0.66, 0.66, 0.64, 1], shine=0.05, shadows=False)]
    lots = [(-9, -9), (9, -9), (-9, 9), (9, 9)]
    rng.shuffle(lots)
    ring = max(abs(bx), abs(bz))
    for k, (lx, lz) in enumerate(lots[: rng.randint(2, 4)]):
        h = rng.choice([18, 26, 34, 44, 56, 70]) * (1 + 0.15 * (ring - 3))
        w, d = r2(rng.uniform(11, 16)), r2(rng.uniform(11, 16))
        col = rng.choice(PALETTE)
        kids.append(mesh(f"Far{k}", "box", [lx, r2(h / 2), lz], [w, r2(h), d], col, pattern="windows", shine=0.3,
                         shadows=False))
        kids.append(mesh(f"FarRoof{k}", "box", [lx, r2(h + 0.8), lz], [r2(w * 0.5), 1.6, r2(d * 0.5)],
                         [r2(c * 0.8) for c in col[:3]] + [1], shadows=False))
    return kids


def landmarks():
    """Two towers that stand over every skyline: a broadcast tower with its pod
    north-west, a stepped skyscraper north-east."""
    steel, glass = [0.78, 0.8, 0.84, 1], [0.42, 0.55, 0.7, 1]
    tv = group("TvTower", [-4 * PITCH, 0, 3 * PITCH], [
        mesh("Shaft", "cylinder", [0, 55, 0], [5, 55, 5], steel, shine=0.5, shadows=False),
        mesh("Pod", "sphere", [0, 92, 0], [16, 9, 16], glass, pattern="windows", shine=0.8, shadows=False),
        mesh("Deck", "cylinder", [0, 86, 0], [18, 0.8, 18], steel, shadows=False),
        mesh("Antenna", "cylinder", [0, 118, 0], [0.8, 20, 0.8], steel, shadows=False),
        mesh("Tip", "sphere", [0, 138.5, 0], [2, 2, 2], [1, 0.2, 0.15, 1], emission=1.0, shadows=False),
    ])
    steps = [mesh(f"Step{i}", "box", [0, 22 + 40 * i, 0], [30 - 7 * i, 44 if i == 0 else 40, 30 - 7 * i],
                  [0.36, 0.46, 0.58, 1], pattern="windows", shine=0.6, shadows=False) for i in range(3)]
    steps.append(mesh("Needle", "cone", [0, 150, 0], [6, 24, 6], steel, shadows=False))
    sky = group("Skyscraper", [4 * PITCH, 0, 4 * PITCH], steps)
    return [tv, sky]


def harbour():
    """The south side: the water beyond the last street, a quay along it, two
    cranes and a few ships at anchor."""
    edge = HARBOUR_EDGE
    water = [0.16, 0.36, 0.5, 1]
    kids = [mesh("Water", "box", [0, 0.0, r2(edge - 260)], [1400, 0.1, 520], water, shine=0.95, shadows=False),
            mesh("Quay", "box", [0, 0.2, r2(edge + 3)], [1400, 0.4, 6], [0.55, 0.54, 0.5, 1], shine=0.05, shadows=False)]
    for k, x in enumerate([-96, 40, 150]):
        z = r2(edge + 2)
        kids.append(group(f"Crane{k}", [x, 0.4, z], [
            mesh("LegA", "box", [-4, 14, 0], [1, 28, 1], [0.95, 0.55, 0.1, 1], shadows=False),
            mesh("LegB", "box", [4, 14, 0], [1, 28, 1], [0.95, 0.55, 0.1, 1], shadows=False),
            mesh("Boom", "box", [0, 29, -14], [2, 2, 44], [0.95, 0.55, 0.1, 1], shadows=False),
            mesh("Cab", "box", [0, 26.5, 2], [4, 3, 4], [0.9, 0.9, 0.88, 1], shadows=False),
        ]))
    hull = [[0.7, 0.18, 0.15, 1], [0.2, 0.3, 0.5, 1], [0.25, 0.25, 0.28, 1]]
    for k, (x, z, ln) in enumerate([(-160, -70, 90), (70, -60, 120), (-20, -150, 70), (210, -130, 100)]):
        kids.append(group(f"Ship{k}", [x, 0, r2(edge + z)], [
            mesh("Hull", "box", [0, 3, 0], [ln, 6, ln * 0.16], hull[k % 3], shine=0.3, shadows=False),
            mesh("Bridge", "box", [-ln * 0.36, 9, 0], [ln * 0.12, 6, ln * 0.12], [0.95, 0.95, 0.93, 1],
                 pattern="windows", shadows=False),
            mesh("Boxes", "box", [ln * 0.1, 8, 0], [ln * 0.55, 4, ln * 0.13], [0.3, 0.55, 0.7, 1], pattern="panels",
                 shadows=False),
        ], rot=[0, 0, 0]))
    return group("Harbour", [0, 0, 0], kids)


def skyline():
    """The blocks beyond the play area's streets, on the same grid, out to the
    haze; the streets run on between them. The harbour's rows stay water."""
    rng = random.Random(FAR_SEED)
    kids = []
    for bx in range(-FAR, FAR + 1):
        for bz in range(-FAR, FAR + 1):
            if max(abs(bx), abs(bz)) <= N or bz <= HARBOUR_Z or (bx, bz) in LANDMARK_BLOCKS:
                continue
            kids.append(group(f"Far_{bx}_{bz}", [bx * PITCH, 0, bz * PITCH], far_block(rng, bx, bz)))
    # The streets run on between them: the play area's own streets out to the
    # skyline's end (a little below them, where they overlap), and the
    # skyline's streets beyond the play area's edge, none into the water.
    lo, hi = HARBOUR_EDGE, (FAR + 0.5) * PITCH
    for i in range(-FAR, FAR + 1):
        c = (i + 0.5) * PITCH
        inner = -N <= i <= N
        if not inner and abs(c) < EDGE:
            continue
        if c > lo:
            kids.append(mesh(f"FarRoadX{i}", "box", [r2((hi + -hi) / 2), 0.015, c], [r2(2 * hi), 0.04, ROAD],
                             [0.2, 0.2, 0.22, 1], pattern="road", shine=0.1, shadows=False))
        kids.append(mesh(f"FarRoadZ{i}", "box", [c, 0.025, r2((lo + hi) / 2)], [r2(hi - lo), 0.04, ROAD],
                         [0.2, 0.2, 0.22, 1], rot=[0, 90, 0], pattern="road", shine=0.1, shadows=False))
    return group("Skyline", [0, 0, 0], kids + landmarks() + [harbour()])


def birds():
    """A flock wheeling over the middle of the city, wings beating: scenery."""
    kids = []
    for k in range(9):
        a = 2 * math.pi * k / 9
        r = 16 + 6 * (k % 3)
        beat = round(0.45 + 0.04 * (k % 4), 2)
        flap = {"type": "Animator", "defaultState": "Flap", "states": [{"name": "Flap", "length": beat, "tracks": [
            {"part": "WingL", "keys": [{"t": 0, "rot": [0, 0, 30]}, {"t": beat / 2, "rot": [0, 0, -25]},
                                      {"t": beat, "rot": [0, 0, 30]}]},
            {"part": "WingR", "keys": [{"t": 0, "rot": [0, 0, -30]}, {"t": beat / 2, "rot": [0, 0, 25]},
                                      {"t": beat, "rot": [0, 0, -30]}]}]}]}
        kids.append(group(f"Bird{k}", [r2(math.cos(a) * r), 2 * (k % 4), r2(math.sin(a) * r)], [
            mesh("Torso", "box", [0, 0, 0], [0.35, 0.25, 0.9], [0.92, 0.92, 0.9, 1], shadows=False),
            group("WingL", [-0.15, 0.05, 0], [mesh("Feathers", "box", [-0.6, 0, 0], [1.2, 0.05, 0.45],
                                                  [0.85, 0.86, 0.88, 1], shadows=False)]),
            group("WingR", [0.15, 0.05, 0], [mesh("Feathers", "box", [0.6, 0, 0], [1.2, 0.05, 0.45],
                                                 [0.85, 0.86, 0.88, 1], shadows=False)]),
        ], rot=[0, r2(-math.degrees(a)), 0], components=[flap]))
    return group("Birds", [0, 34, 0], kids, components=[{"type": "Spinner", "axis": [0, 1, 0], "degreesPerSecond": 14}])


def template():
    rng = random.Random(SEED)
    dress_rng = random.Random(DRESS_SEED)
    # The ground runs on under the skyline to where the view ends.
    objs = [mesh("Ground", "plane", [0, 0, 0], [120, 1, 120], [0.36, 0.52, 0.3, 1], pattern="grass", shine=0.0)]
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
                kids += towers(rng, bx, bz, dress_rng)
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
    objs.append(skyline())
    objs.append(birds())
    return {"name": "City", "children": objs}
