"""The parts every car in the game is built from, as the robots are built
from theirs: a bevelled body (a lower box with chamfered shoulders, nose and
tail), a cabin of glass with pillars and a roof, bumpers, a grille, head and
tail lights, four wheels that roll and steer, and a dark patch under the car
where it meets the road. One builder, `car`, turns a car's measurements and
style into its named parts; the hero's car forms (robots.py), the seven
pickable cars (hero_props.py), the street traffic (world_props.py) and the
cars parked along the kerbs (city.py) all come from it.

The wheels hang under "Wheel0".."Wheel3" (front left, front right, rear
left, rear right), each with a "Spin" joint the Wheels component rolls about
its x axis; the front two also turn about y to steer. A police car's light
bar is "LightBar" with its "LightR" and "LightB" lamps, which the LightBar
component flashes."""
from . import common

TYRE, HUB = [0.09, 0.09, 0.1, 1], [0.72, 0.74, 0.78, 1]
GLASS = [0.16, 0.24, 0.34, 1]
TRIM = [0.12, 0.12, 0.14, 1]
HEADLIGHT, TAILLIGHT = [1, 0.98, 0.88, 1], [0.95, 0.08, 0.06, 1]
SHADE = [0.03, 0.03, 0.035, 1]
LIGHT_RED, LIGHT_BLUE = [1, 0.12, 0.08, 1], [0.12, 0.3, 1, 1]


def r3(v):
    return round(v, 3)


def mesh(name, shape, pos, scale, color, **kw):
    return common.mesh(name, shape, [r3(v) for v in pos], [r3(v) for v in scale], color, **kw)


def wheel(k, x, z, radius, width, steer, detail=True):
    """One wheel at (x, z) with its axle at the tyre's radius: tyre, hub and,
    in detail, two spokes across the hub so a turning wheel reads as turning."""
    d = 2 * radius
    side = -1 if x < 0 else 1
    spin = [mesh("Tyre", "cylinder", [0, 0, 0], [d, width / 2, d], TYRE, rot=[0, 0, 90], shine=0.1),
            mesh("Hub", "cylinder", [side * 0.02, 0, 0], [d * 0.56, width / 2 + 0.01, d * 0.56], HUB, rot=[0, 0, 90],
                 shine=0.9)]
    if detail:
        spin += [mesh("SpokeA", "box", [side * 0.03, 0, 0], [width + 0.03, d * 0.5, 0.07], TRIM, shadows=False),
                 mesh("SpokeB", "box", [side * 0.03, 0, 0], [width + 0.03, 0.07, d * 0.5], TRIM, shadows=False)]
    o = common.group(f"Wheel{k}", [r3(x), r3(radius), r3(z)], [common.group("Spin", [0, 0, 0], spin)])
    if steer:
        o["_steer"] = True
    return o


def car(design, detail=True):
    """The named parts of one car. design: w, ln (width, length), clear (the
    body's bottom over the road), low (the lower body's height), shoulder (the
    bevelled band on top of it), colour, and optionally: cabin (z, length,
    height, width share, or None for an open or boxed car), box (a cargo box:
    z, length, height), radius (wheels), axle (the axles' distance from the
    middle as a share of the length), shine, pattern, lower_name (the lower
    body's part name), extras (more parts). detail False leaves out what only
    shows close up (chamfers, spokes, pillars), for the cars parked along the
    kerbs."""
    w, ln, clear, low, sh = design["w"], design["ln"], design["clear"], design["low"], design["shoulder"]
    col = design["colour"]
    shine = design.get("shine", 0.8)
    pattern = design.get("pattern", "plain")
    top = clear + low
    parts = [mesh(design.get("lower_name", "Shell"), "box", [0, clear + low / 2, 0], [w, low, ln], col, shine=shine,
                  pattern=pattern)]
    # The shoulder: a narrower band on the lower body, its edges chamfered
    # down to the lower body's edges on all four sides.
    c = min(0.22, w * 0.12)
    parts.append(mesh("Shoulder", "box", [0, top + sh / 2, 0], [w - 2 * c, sh, ln - 2 * c], col, shine=shine,
                      pattern=pattern))
    if detail:
        for name, x, yaw in (("BevelL", -(w - c) / 2, 90), ("BevelR", (w - c) / 2, -90)):
            parts.append(mesh(name, "wedge", [x, top + sh / 2, 0], [ln - 2 * c, sh, c], col, rot=[0, yaw, 0],
                              shine=shine))
        for name, z, yaw in (("BevelF", (ln - c) / 2, 180), ("BevelB", -(ln - c) / 2, 0)):
            parts.append(mesh(name, "wedge", [0, top + sh / 2, z], [w - 2 * c, sh, c], col, rot=[0, yaw, 0],
                              shine=shine))
    body_top = top + sh
    cab = design.get("cabin")
    if cab:
        cz, cl, chh, cw = cab
        cw = (w - 2 * c) * cw
        slant = min(0.55, cl * 0.3)
        roof = design.get("roof", col)
        parts += [
            mesh("Glass", "box", [0, body_top + chh / 2, cz], [cw, chh, cl], GLASS, shine=0.95),
            mesh("Windscreen", "wedge", [0, body_top + chh / 2, cz + cl / 2 + slant / 2], [cw, chh, slant], GLASS,
                 rot=[0, 180, 0], shine=0.95),
            mesh("RearWindow", "wedge", [0, body_top + chh / 2, cz - cl / 2 - slant * 0.35],
                 [cw, chh, slant * 0.7], GLASS, shine=0.95),
            mesh("Roof", "box", [0, body_top + chh + 0.04, cz], [cw + 0.04, 0.08, cl * 0.96], roof, shine=shine),
        ]
        if detail:
            parts.append(mesh("Pillar", "box", [0, body_top + chh / 2, cz - cl * 0.08], [cw + 0.03, chh, 0.12], roof,
                              shine=shine))
    box = design.get("box")
    if box:
        bz, bl, bh = box
        parts.append(mesh("Cargo", "box", [0, body_top + bh / 2, bz], [w, bh, bl], design.get("box_colour", col),
                          pattern="panels", shine=0.3))
    # Front and back: bumpers, a grille between the headlights, tail lights.
    bump_y = clear + 0.1
    parts += [
        mesh("BumperF", "box", [0, bump_y, ln / 2 + 0.04], [w * 0.98, 0.2, 0.12], TRIM, shine=0.5),
        mesh("BumperB", "box", [0, bump_y, -ln / 2 - 0.04], [w * 0.98, 0.2, 0.12], TRIM, shine=0.5),
        mesh("Grille", "box", [0, clear + low * 0.6, ln / 2 + 0.01], [w * 0.36, low * 0.4, 0.03], TRIM, shadows=False),
        mesh("LampL", "box", [-w * 0.34, clear + low * 0.62, ln / 2 + 0.015], [w * 0.2, low * 0.3, 0.04], HEADLIGHT,
             emission=1.0, shadows=False),
        mesh("LampR", "box", [w * 0.34, clear + low * 0.62, ln / 2 + 0.015], [w * 0.2, low * 0.3, 0.04], HEADLIGHT,
             emission=1.0, shadows=False),
        mesh("TailL", "box", [-w * 0.36, clear + low * 0.66, -ln / 2 - 0.015], [w * 0.18, low * 0.26, 0.04], TAILLIGHT,
             emission=0.8, shadows=False),
        mesh("TailR", "box", [w * 0.36, clear + low * 0.66, -ln / 2 - 0.015], [w * 0.18, low * 0.26, 0.04], TAILLIGHT,
             emission=0.8, shadows=False),
        # Where the car meets the road: a dark patch a little inside its outline.
        mesh("Shade", "box", [0, 0.025, 0], [w * 0.96, 0.02, ln * 0.94], SHADE, shine=0.0, shadows=False),
    ]
    parts += design.get("extras", [])
    radius = design.get("radius", 0.36)
    axle = design.get("axle", 0.32) * ln
    tw = design.get("tyre", 0.3)
    for k, (sx, sz) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        o = wheel(k, sx * (w / 2 - tw * 0.35), sz * axle, radius, tw, sz > 0, detail)
        o.pop("_steer", None)
        parts.append(o)
    return parts


def light_bar(y, z=0.0, width=1.0):
    """A police light bar on the roof at height y: a dark base with a red and a
    blue lamp, dim until the LightBar component flashes them."""
    return common.group("LightBar", [0, r3(y), r3(z)], [
        mesh("Base", "box", [0, 0.04, 0], [width, 0.08, 0.3], TRIM),
        mesh("LightR", "box", [-width * 0.26, 0.14, 0], [width * 0.46, 0.13, 0.26], LIGHT_RED, emission=0.15,
             shadows=False),
        mesh("LightB", "box", [width * 0.26, 0.14, 0], [width * 0.46, 0.13, 0.26], LIGHT_BLUE, emission=0.15,
             shadows=False),
    ])


def top_of(design):
    """The height of the car's roof (or of its body, with no cabin)."""
    top = design["clear"] + design["low"] + design["shoulder"]
    if design.get("cabin"):
        top += design["cabin"][2] + 0.08
    if design.get("box"):
        top = max(top, design["clear"] + design["low"] + design["shoulder"] + design["box"][2])
    return top


def wheels_component(design):
    """The Wheels component for a car built from design: rolls its wheels with
    the car's speed and steers the front pair with its turning."""
    return {"type": "Wheels", "radius": design.get("radius", 0.36), "wheelBase": r3(2 * design.get("axle", 0.32) * design["ln"])}
