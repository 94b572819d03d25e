"""The procedural city the screens stand in: a grid of blocks with towers,
roads between them and a plaza with trees in the middle."""
import random

from .common import group, mesh

rng = random.Random(11)


def reset():
    """Starts the stream of cities afresh: every call to city() draws the next one."""
    rng.seed(11)

BLOCK, ROAD = 36.0, 12.0
PITCH = BLOCK + ROAD
PALETTE = [[0.78, 0.76, 0.72, 1], [0.62, 0.66, 0.72, 1], [0.72, 0.55, 0.45, 1], [0.45, 0.55, 0.66, 1],
           [0.85, 0.82, 0.74, 1], [0.55, 0.58, 0.6, 1], [0.68, 0.72, 0.78, 1]]


def city():
    objs = [mesh("Ground", "plane", [0, 0, 0], [40, 1, 40], [0.36, 0.52, 0.3, 1], pattern="grass", shine=0.0)]
    n = 2  # blocks from the centre each way
    span = (2 * n + 1) * PITCH
    for i in range(-n, n + 1):
        # Roads between the blocks, both directions.
        c = (i + 0.5) * PITCH
        objs.append(mesh(f"RoadX{i}", "box", [0, 0.02, c], [span, 0.04, ROAD], [0.2, 0.2, 0.22, 1], pattern="road", shine=0.1, shadows=False))
        objs.append(mesh(f"RoadZ{i}", "box", [c, 0.03, 0], [span, 0.04, ROAD], [0.2, 0.2, 0.22, 1], rot=[0, 90, 0], pattern="road", shine=0.1, shadows=False))
    for bx in range(-n, n + 1):
        for bz in range(-n, n + 1):
            cx, cz = bx * PITCH, bz * PITCH
            kids = [mesh("Sidewalk", "box", [0, 0.15, 0], [BLOCK, 0.3, BLOCK], [0.7, 0.7, 0.68, 1], shine=0.05)]
            if bx == 0 and bz == 0:
                # The plaza where the robot stands: open, with trees around it.
                kids.append(mesh("Plaza", "box", [0, 0.32, 0], [BLOCK - 6, 0.05, BLOCK - 6], [0.62, 0.58, 0.52, 1], pattern="panels", shine=0.1))
                for k, (tx, tz) in enumerate([(-13, -13), (13, -13), (-13, 13), (13, 13), (0, 14), (-14, 0)]):
                    kids.append(group(f"Tree{k}", [tx, 0.3, tz], [
                        mesh("Trunk", "cylinder", [0, 1.2, 0], [0.4, 1.2, 0.4], [0.42, 0.3, 0.2, 1]),
                        mesh("Leaves", "sphere", [0, 3.4, 0], [2.8, 2.6, 2.8], [0.25, 0.55, 0.25, 1], shine=0.05),
                    ]))
            else:
                # Two to four towers on a block, each a box with windows and a roof box.
                lots = [(-9, -9), (9, -9), (-9, 9), (9, 9)]
                rng.shuffle(lots)
                for k, (lx, lz) in enumerate(lots[: rng.randint(2, 4)]):
                    h = rng.choice([10, 14, 18, 24, 30, 40, 52]) * (1.4 if abs(bx) + abs(bz) == 1 and rng.random() < 0.4 else 1.0)
                    w, d = rng.uniform(11, 16), rng.uniform(11, 16)
                    col = rng.choice(PALETTE)
                    kids.append(mesh(f"Tower{k}", "box", [lx, 0.3 + h / 2, lz], [w, h, d], col, pattern="windows", shine=0.35))
                    kids.append(mesh(f"Roof{k}", "box", [lx + rng.uniform(-2, 2), 0.3 + h + 1, lz + rng.uniform(-2, 2)],
                                     [w * 0.4, 2, d * 0.4], [c * 0.8 for c in col[:3]] + [1], shine=0.1))
                # Street lamps on the corners.
                for k, (px, pz) in enumerate([(-16.5, -16.5), (16.5, 16.5)]):
                    kids.append(group(f"Lamp{k}", [px, 0.3, pz], [
                        mesh("Pole", "cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], [0.25, 0.27, 0.3, 1], shine=0.6),
                        mesh("Light", "sphere", [0, 5.1, 0], [0.6, 0.6, 0.6], [1, 0.92, 0.7, 1], emission=1.0, shadows=False),
                    ]))
            objs.append(group(f"Block_{bx}_{bz}", [cx, 0, cz], kids))
    return objs


