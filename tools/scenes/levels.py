"""The levels of "MainScene", one template each
(assets/prefabs/levels/Level1.json, Level2.json ...): the start point, the kill
target and the mission time (level_setting), the enemies and their patrol
routes, coins and health packs, barriers and crates that change the walkable
streets, and the objective props: a key in levels 1 and 15, a caged prisoner in
level 8, maps that bring reinforcements, police zones that wake a squad and
story panels that bring a new group (story_texts.py). Written by
tools/make_scenes.py.

The city's streets run along x and z at +-24 and +-72 (12 m wide); a level
plays around one street crossing, on the central plaza or in one of the two
parks. Each level's row in LEVELS says where, who guards it (kinds, numbers,
routes) and what else it holds.

Mission times are the QA bot's time on the level (its row's `bot`, measured with
`mecha --headless --autoplay --levels 1-20`) plus a stated margin for a
person: MARGIN_SECONDS plus MARGIN_SHARE of the bot's time, rounded up to 5 s.
A level whose kill target counts its map's or police squad's enemies says so
(map_counts, police_counts).

The first levels are a newcomer's: their rows also hold `novice`, the bot's time
when it plays as one (`mecha --headless --autoplay --novice --levels 1-5`: late
hands, no sprint, a third of its blows missed, the weakest robot). Each of them
must be won in its mission time, and the first NOVICE_SPARE_LEVELS must leave
the newcomer NOVICE_SPARE_SHARE of it (assert_fair_for_a_newcomer)."""
import math

from .daylight import light
from .story_texts import STORIES, portrait_of
from .world_props import SIGHT_RANGE

# Where levels play: street crossings, the plaza block and the two park blocks.
PLAZA = (0, 0)
NORTH_PARK = (-48, 96)
EAST_PARK = (96, -48)
BLOCKS = {PLAZA, NORTH_PARK, EAST_PARK}

# One row per level, in play order; the game's level count is the table's
# length. bot: the QA bot's time on the level's mission clock, in seconds (see
# the module text); at: the centre (the hero starts down arm (3n mod 4),
# 30 m out, where the hero's power bottles expect it); guards: enemy kinds present from the start; route: "post" (a short beat),
# "loop" (round the crossing) or "wander" (random points); map / police: a map
# or a police zone and the size of the group it wakes; traffic: a car loops
# the block; coins, packs: pickups; say: the mission statement typed on its
# instruction panel.
LEVELS = [
    dict(bot=22, novice=12, at=(24, 24), guards="SS", route="post", key=True, coins=4,  # 1 teaches the game
         say="指挥官：黑齿轮帮闯进了市中心。击败街口的两名打手，再穿过路口，拿到对面的钥匙。"),
    dict(bot=21, novice=14, at=(-24, 24), guards="SSS", route="post", coins=5,  # 2
         say="黑齿轮帮在西街设了哨卡。清除所有守卫，别让他们报信。"),
    dict(bot=20, novice=16, at=(-24, -24), guards="SSSC", route="loop", traffic=True, coins=6,  # 3
         say="西南路口车流不断，帮派分子混在车流之间。小心来往车辆，消灭他们。"),
    dict(bot=21, novice=21, at=(24, -24), guards="SSS", route="post", map=3, coins=4,  # 4
         say="东南街区有一张帮派地图。击败守卫，拿到地图，迎战闻讯赶来的援兵。"),
    dict(bot=20, novice=40, at=(72, 24), guards="SSCS", route="loop", police=3, coins=5,  # 5
         say="东区大街上的警察被帮派收买了。踏进他们的巡逻区，他们就会出动。"),
    dict(bot=26, at=PLAZA, guards="SCSC", route="wander", coins=8,  # 6 the plaza
         say="广场附近有帮派的打手四处游荡。找到他们，逐一击破。"),
    dict(bot=26, at=NORTH_PARK, guards="SSBS", route="wander", coins=6, packs=2,  # 7 the north park
         say="北边公园里藏着帮派的补给点。击败看守，小心闻讯赶来的后援。"),
    dict(bot=25, at=(-24, -72), guards="SSCSS", route="post", prisoner=True, coins=5,  # 8 the prisoner
         say="黑齿轮帮抓走了李博士，把她关在南街的笼子里。打倒所有看守，救出她！"),
    dict(bot=50, at=(72, -24), guards="SBSC", route="loop", traffic=True, coins=6,  # 9
         say="李博士说帮派偷走了城市的能源核心。追到东南路口，截住他们。"),
    dict(bot=40, at=(-72, 24), guards="CCSS", route="loop", police=3, police_counts=True, coins=5,  # 10
         say="西区的警局已被帮派控制。冲进巡逻区，制服被收买的警察。"),
    dict(bot=62, at=EAST_PARK, guards="SBSCS", route="wander", map=3, map_counts=True, coins=7, packs=2,  # 11
         say="东边的公园是帮派交易的地点。打乱他们的交易，夺下地图。"),
    dict(bot=51, at=(-24, 72), guards="SSCBS", route="loop", traffic=True, coins=6,  # 12
         say="北街的高楼之间车辆来往频繁。帮派在这里埋伏，逐一击破。"),
    dict(bot=42, at=(72, 72), guards="SBCSC", route="post", police=3, police_counts=True, coins=6, packs=2,  # 13
         say="东北角的街区是帮派的新据点。巡逻的警察和打手都要清除。"),
    dict(bot=87, at=(-72, -72), guards="SCBSSC", route="loop", map=3, map_counts=True, coins=7, packs=2,  # 14
         say="西南角发现能源核心的信号。拿到地图，找出帮派藏身的地方。"),
    dict(bot=60, at=(72, -72), guards="BSSCBS", route="post", key=True, map=2, coins=7, packs=2,  # 15 the key
         say="能源核心就锁在东南角的仓库里。击败守卫，找到钥匙。"),
    dict(bot=42, at=(-72, 72), guards="SCBSC", route="wander", traffic=True, coins=6, packs=2,  # 16
         say="帮派的首领在西北角召集人手。趁他们集结之前先发制人。"),
    dict(bot=46, at=PLAZA, guards="BCSCS", route="loop", police=3, police_counts=True, coins=8, packs=3,  # 17 the plaza again
         say="广场南侧的警察被首领威胁。冲进巡逻区，让城市恢复秩序。"),
    dict(bot=100, at=(-72, -24), guards="BSCBSC", route="post", map=4, map_counts=True, coins=7, packs=2,  # 18
         say="黑齿轮帮的残部逃向西南街区。夺下地图，堵住他们的退路。"),
    dict(bot=58, at=(24, -72), guards="SCSSCB", route="loop", traffic=True, coins=7, packs=3,  # 19
         say="首领的巨型机甲开进了东南大街。先清除护卫，再迎战机甲。"),
    dict(bot=61, at=(24, 72), guards="BSCSCSB", route="wander", coins=9, packs=3,  # 20 the last stand
         say="最后一战！黑齿轮帮把所有人马都派到了北区。击败他们，保卫城市！"),
]
LEVEL_COUNT = len(LEVELS)
KINDS = {"S": "Soldier", "C": "Scout", "B": "Brute"}

MARGIN_SECONDS = 45
MARGIN_SHARE = 0.6
NOVICE_SPARE_LEVELS = 3
NOVICE_SPARE_SHARE = 0.4

# How many enemies strike the hero at once (the rest wait their turn a few steps
# off): one while a newcomer learns the fight, more as the city's gang grows bold.
def engage_limit(n):
    return 1 if n <= 7 else 2 if n <= 14 else 3

CROSSINGS = [row["at"] for row in LEVELS]  # the centre each level plays around, in play order
KEY_LEVELS = {n for n, row in enumerate(LEVELS, 1) if row.get("key")}
PRISONER_LEVELS = {n for n, row in enumerate(LEVELS, 1) if row.get("prisoner")}
MAP_LEVELS = {n for n, row in enumerate(LEVELS, 1) if row.get("map")}
POLICE_LEVELS = {n for n, row in enumerate(LEVELS, 1) if row.get("police")}
TRAFFIC_LEVELS = {n for n, row in enumerate(LEVELS, 1) if row.get("traffic")}
# The four arms of a crossing: unit steps along the streets.
ARMS = [(0, 1), (1, 0), (0, -1), (-1, 0)]


def hour_of(n):
    """The campaign runs through a day: the first levels in the morning, then
    noon, dusk and, for the last five, the night."""
    return "morning" if n <= 4 else "noon" if n <= 10 else "dusk" if n <= 15 else "night"


def mission_time(n):
    bot = LEVELS[n - 1]["bot"]
    return int(math.ceil((bot + MARGIN_SECONDS + MARGIN_SHARE * bot) / 5.0) * 5)


def assert_fair_for_a_newcomer(n):
    """A newcomer wins the level in its mission time, the first ones with time to spare."""
    novice = LEVELS[n - 1].get("novice")
    if novice is None:
        return
    spare = mission_time(n) - novice
    assert spare > 0, f"Level{n}: a newcomer needs {novice} s of its {mission_time(n)} s"
    if n <= NOVICE_SPARE_LEVELS:
        assert spare >= NOVICE_SPARE_SHARE * mission_time(n), \
            f"Level{n}: a newcomer has {spare} s of its {mission_time(n)} s to spare"


def P(c, arm, along, across=0.0, y=0.0):
    """A point on a street: `along` metres down arm `arm` from crossing c, `across` to its side."""
    ax, az = ARMS[arm % 4]
    return [round(c[0] + ax * along - az * across, 2), y, round(c[1] + az * along + ax * across, 2)]


def facing(arm):
    """Yaw (degrees) that looks from down arm `arm` back towards the crossing."""
    return [180, 270, 0, 90][arm % 4]


def soldier(name, pos, route, kind="Soldier"):
    return {"template": f"world/{kind}", "name": name, "position": pos,
            "set": {"": {"EnemyCharacter": {"patrolPoints": route}}}}


def route(c, style, arm, along, side, k, block):
    """A guard's beat: a short walk up and down its street, a loop through the
    crossing, or points all round the area."""
    if style == "post":
        return [P(c, arm, along + 5, side), P(c, arm, max(along - 5, 2), side)]
    if style == "loop":
        return [P(c, arm, along + 6, side), P(c, arm, max(along - 6, 0), -side), P(c, (arm + 1) % 4, 6, side)]
    reach = 12 if block else 14
    return [P(c, (arm + j) % 4, reach - 3 * ((k + j) % 2), 3 - 6 * (j % 2)) for j in range(4)]


def level(n):
    row = LEVELS[n - 1]
    c = row["at"]
    block = c in BLOCKS
    start_arm = (n * 3) % 4
    if max(abs(v) for v in P(c, start_arm, 28)) > 100:
        start_arm = (start_arm + 2) % 4  # that street would be the city's edge: come in from the other side
    guards = row["guards"]
    count = len(guards)
    root = f"/Level{n}"
    # Blocks are entered from the street that runs round them; crossings from 30 m down one arm.
    children = [{"name": "Start", "position": P(c, start_arm, 28 if block else 30, y=0.1),
                 "rotation": [0, facing(start_arm), 0]}, light(hour_of(n))]

    enemies = []
    if n == 1:
        # The first level teaches the game: two enemies straight ahead, coins on
        # the way, the key beyond the crossing in the same line. Their beat
        # keeps them out of sight of the start, so the player reads the
        # briefing and takes the first steps unseen.
        for k in range(count):
            enemies.append(soldier(f"Enemy{k + 1}", P(c, start_arm, 8, 2.5 - 5 * k),
                                   [P(c, start_arm, 11, 2.5 - 5 * k), P(c, start_arm, 5, 2.5 - 5 * k)]))
    for k in range(count if n != 1 else 0):
        arm = (start_arm + 1 + k) % 4
        if arm == start_arm:
            arm = (arm + 2) % 4
        # Big groups stand apart, down their streets, so that they come a few at a time.
        along = (5 + 4 * (k // 3)) if block else (9 + 11 * (k // 3))
        side = (-3 if k % 2 else 3)
        enemies.append(soldier(f"Enemy{k + 1}", P(c, arm, along, side), route(c, row["route"], arm, along, side, k, block),
                               kind=KINDS[guards[k]]))
    children.append({"name": "Enemies", "children": enemies})
    assert_unseen_from(children[0]["position"], enemies, n)

    pickups = []
    for k in range(row.get("coins", 4)):
        arm = (start_arm + k) % 4
        if n == 1:
            at = P(c, start_arm, 24 - 5 * k, 0)
        elif block:
            at = P(c, arm, 9 + 4 * (k // 4), 5 - 10 * (k % 2))
        else:
            at = P(c, arm, 12 + 5 * (k // 4), 4 - 8 * (k % 2))
        # Each coin turns a quarter-step apart from the last, so a row of them never
        # shows its edges all at once.
        pickups.append({"template": "world/Coin", "name": f"Coin{k + 1}", "position": at, "rotation": [0, 50 * k, 0]})
    # Later levels hold more health packs: their groups hit harder.
    for k in range(max(row.get("packs", 1), 1 + n // 6)):
        pickups.append({"template": "world/HealthPack", "name": f"HealthPack{k + 1}",
                        "position": P(c, (start_arm + 2 + k) % 4, 14 if block else 20, -4)})
    children.append({"name": "Pickups", "children": pickups})

    # Static obstacles of this level only: switching the level on changes the walkable area.
    if block:
        obstacles = [
            {"template": "world/Crates", "name": "Crates1", "position": P(c, (start_arm + 1) % 4, 10, 8)},
            {"template": "world/Crates", "name": "Crates2", "position": P(c, (start_arm + 3) % 4, 8, -9)},
            {"template": "world/Barrier", "name": "Barrier1", "position": P(c, (start_arm + 2) % 4, 24, 6),
             "rotation": [0, 90 * ((start_arm + 2) % 2), 0]},
        ]
    else:
        obstacles = [
            {"template": "world/Barrier", "name": "Barrier1", "position": P(c, (start_arm + 1) % 4, 22, 2),
             "rotation": [0, 90 * ((start_arm + 1) % 2), 0]},
            {"template": "world/Barrier", "name": "Barrier2", "position": P(c, (start_arm + 3) % 4, 16, -2),
             "rotation": [0, 90 * ((start_arm + 3) % 2), 0]},
            {"template": "world/Crates", "name": "Crates1", "position": P(c, (start_arm + 2) % 4, 26, 3.5)},
        ]
    children.append({"name": "Obstacles", "children": obstacles})

    story_objects, story_kills = stories(n, c, root, start_arm, block)
    children += story_objects
    target = count + story_kills
    if row.get("map") and row.get("map_counts"):
        target += row["map"]
    if row.get("police") and row.get("police_counts"):
        target += row["police"]
    assert_fair_for_a_newcomer(n)
    components = [{"type": "level_setting", "enemies": target, "Position": f"{root}/Start",
                   "mission_time": mission_time(n)}]

    if n in KEY_LEVELS:
        children.append({"template": "world/Key", "name": "Key", "position": P(c, (start_arm + 2) % 4, 34 if n != 1 else 14, 0)})
    if n in PRISONER_LEVELS:
        arm = (start_arm + 2) % 4
        children.append({"template": "world/Cage", "name": "Cage", "position": P(c, arm, 30, 0)})
        children.append({"template": "world/Prisoner", "name": "Prisoner", "position": P(c, arm, 30, 0, y=0.12),
                         "rotation": [0, facing(arm), 0]})
        components.append({"type": "door_check", "prisoner": f"{root}/Prisoner", "Cage": f"{root}/Cage",
                           "opening": f"{root}/Prisoner", "opened": "world/CageOpen"})
    if n in MAP_LEVELS:
        arm = (start_arm + 1) % 4
        children.append({"template": "world/Map", "name": "Map", "position": P(c, arm, 12, 6) if block else P(c, arm, 36, 0),
                         "set": {"": {"map_get": {"New_Enemies": f"{root}/Reinforcements"}}}})
        wa = (arm + 1) % 4
        wave = [soldier(f"Wave{k + 1}", P(c, wa, 24, 8 + 4 * k) if block else P(c, wa, 30 + 4 * k, 3 - 6 * (k % 2)),
                        [P(c, wa, 10, 0), P(c, arm, 20 if not block else 10, 0)], kind="Scout" if k % 2 else "Soldier")
                for k in range(row["map"])]
        children.append({"name": "Reinforcements", "active": False, "children": wave})
    if n in POLICE_LEVELS:
        arm = (start_arm + 3) % 4
        children.append({"template": "world/PoliceZone", "name": "PoliceZone", "position": P(c, arm, 24, 0),
                         "components": [{"type": "police_active", "Police_Man_Enemies": f"{root}/PoliceSquad"}]})
        squad = [soldier(f"Police{k + 1}", P(c, arm, 24, 9 + 3 * k) if block else P(c, arm, 36 + 3 * k, 3 - 6 * (k % 2)),
                         [P(c, arm, 20, 0), P(c, arm, 40 if not block else 28, 0)], kind="Police")
                 for k in range(row["police"])]
        children.append({"name": "PoliceSquad", "active": False, "children": squad})
        # Two cruisers parked at the zone's ends, by the kerb, their light bars
        # dark until the squad is out.
        spots = [(27.5, -8, 90), (27.5, -14, 90)] if block else [(16, 4.5, 0), (32, -4.5, 0)]
        for k, (along, across, turn) in enumerate(spots):
            children.append({"template": "world/PoliceCar", "name": f"PoliceCar{k + 1}",
                             "position": P(c, arm, along, across), "rotation": [0, (facing(arm) + turn) % 360, 0],
                             "set": {"": {"LightBar": {"watch": f"{root}/PoliceSquad"}}}})
    if n in TRAFFIC_LEVELS:
        loop = [P(c, a, 40, -3) for a in range(4)]
        children.append({"name": "Route", "children": [{"name": f"Point{k}", "position": p} for k, p in enumerate(loop)]})
        children.append({"template": "world/Traffic", "name": "Traffic", "position": P(c, (start_arm + 2) % 4, 40, -3),
                         "set": {"": {"Patrolligpoints": {"waypoints": [f"{root}/Route/Point{k}" for k in range(4)]}}}})

    for group in children:
        for e in group.get("children", []):
            if e.get("template", "").startswith("world/") and "EnemyCharacter" in e.get("set", {}).get("", {}):
                e["set"][""]["EnemyCharacter"]["engageLimit"] = engage_limit(n)
    return {"name": f"Level{n}", "components": components, "children": children}


def assert_unseen_from(start, enemies, n, margin=3.0):
    """No guard's post or beat comes within sight of the start point (plus a
    margin): nobody is attacked while reading the briefing or in the first
    seconds after it."""
    def gap(a, b):  # from the start to the walk from a to b, on the ground
        dx, dz = b[0] - a[0], b[2] - a[2]
        span = dx * dx + dz * dz
        t = 0 if span == 0 else max(0.0, min(1.0, ((start[0] - a[0]) * dx + (start[2] - a[2]) * dz) / span))
        return math.hypot(a[0] + t * dx - start[0], a[2] + t * dz - start[2])
    for e in enemies:
        beat = e["set"][""]["EnemyCharacter"]["patrolPoints"]
        walk = [e["position"]] + beat + beat[:1]
        nearest = min(gap(a, b) for a, b in zip(walk, walk[1:]))
        assert nearest > SIGHT_RANGE + margin, f"Level{n}/{e['name']} comes {nearest:.1f} m from the start"


def stories(n, c, root, start_arm, block=False):
    """Level n's story panels (a Story each, opening after a number of kills) and
    the hidden groups they bring in. Returns the objects and the kills they add
    to the level's target."""
    objects, added = [], 0
    for i, (kills, text, wave) in enumerate(STORIES.get(n, []), start=1):
        arm = (start_arm + 1 + i) % 4
        group = f"StoryWave{i}"
        objects.append({"name": f"Story{i}", "components": [{
            # The panel, its label, the controls and the tick are the level scene's: it links them.
            "type": "Story", "missionStatements": text, "portraitSprite": portrait_of(text),
            "story_start_on_enemies": kills, "new_enemies_on": f"{root}/{group}"}]})
        objects.append({"name": group, "active": False, "children": [
            soldier(f"Wave{k + 1}", P(c, arm, 24, 6 + 4 * k) if block else P(c, arm, 14 + 4 * k, 3 - 6 * (k % 2)),
                    [P(c, arm, 6, 0), P(c, arm, 18, 0)], kind="Brute" if k == 2 else "Soldier")
            for k in range(wave)]})
        added += wave
    return objects, added


def outputs():
    """The templates this module writes, by path under assets/, with their builders."""
    return [(f"prefabs/levels/Level{n}.json", lambda n=n: level(n)) for n in range(1, LEVEL_COUNT + 1)]
