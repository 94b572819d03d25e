"""The twenty levels of "MainScene", one template each
(assets/prefabs/levels/Level1.json ... Level20.json): the start point, the kill
target and the mission time (level_setting), the enemies and their patrol
routes, coins and health packs, barriers and crates that change the walkable
streets, and the objective props: a key in levels 1 and 15, a caged prisoner in
level 8, maps that bring reinforcements and police zones that wake a squad.
Written by tools/make_scenes.py.

The city's streets run along x and z at +-24 and +-72 (12 m wide); levels play
around one crossing each."""

from .story_texts import STORIES

LEVEL_COUNT = 20
KEY_LEVELS = {1, 15}
PRISONER_LEVELS = {8}
MAP_LEVELS = {4, 7, 11, 14, 15, 18}
POLICE_LEVELS = {5, 10, 13, 17, 20}
TRAFFIC_LEVELS = {3, 6, 9, 12, 16, 19}

# The crossing each level plays around, in play order.
CROSSINGS = [(24, 24), (-24, 24), (-24, -24), (24, -24), (72, 24), (-72, -24), (24, 72), (-24, -72), (72, -24),
             (-72, 24), (24, -72), (-24, 72), (72, 72), (-72, -72), (72, -72), (-72, 72), (24, 24), (-24, -24),
             (24, -24), (-24, 24)]
# The four arms of a crossing: unit steps along the streets.
ARMS = [(0, 1), (1, 0), (0, -1), (-1, 0)]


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


def level(n):
    c = CROSSINGS[n - 1]
    start_arm = (n * 3) % 4          # the arm the hero starts in
    count = min(2 + (n + 1) // 3, 8)  # enemies present from the start
    mission_time = 150 + 20 * count
    root = f"/Level{n}"
    children = [{"name": "Start", "position": P(c, start_arm, 30, y=0.1), "rotation": [0, facing(start_arm), 0]}]

    enemies = []
    if n == 1:
        # The first level teaches the game: two enemies straight ahead, coins on
        # the way, the key beyond the crossing in the same line.
        for k in range(count):
            enemies.append(soldier(f"Enemy{k + 1}", P(c, start_arm, 12, 2.5 - 5 * k),
                                   [P(c, start_arm, 16, 2.5 - 5 * k), P(c, start_arm, 8, 2.5 - 5 * k)]))
    for k in range(count if n != 1 else 0):
        arm = (start_arm + 1 + k) % 4
        if arm == start_arm:
            arm = (arm + 2) % 4
        along = 8 + 7 * (k // 3)
        side = (-3 if k % 2 else 3)
        pos = P(c, arm, along, side)
        route = [P(c, arm, along + 6, side), P(c, arm, max(along - 6, 0), -side), P(c, (arm + 1) % 4, 6, side)]
        enemies.append(soldier(f"Enemy{k + 1}", pos, route))
    children.append({"name": "Enemies", "children": enemies})

    pickups = []
    for k in range(4 + n % 3):
        arm = (start_arm + k) % 4
        at = P(c, arm, 12 + 5 * (k // 4), 4 - 8 * (k % 2)) if n != 1 else P(c, start_arm, 24 - 5 * k, 0)
        pickups.append({"template": "world/Coin", "name": f"Coin{k + 1}", "position": at})
    for k in range(1 if n < 10 else 2):
        pickups.append({"template": "world/HealthPack", "name": f"HealthPack{k + 1}",
                        "position": P(c, (start_arm + 2 + k) % 4, 20, -4)})
    children.append({"name": "Pickups", "children": pickups})

    # Static obstacles of this level only: switching the level on changes the walkable area.
    obstacles = [
        {"template": "world/Barrier", "name": "Barrier1", "position": P(c, (start_arm + 1) % 4, 22, 2),
         "rotation": [0, 90 * ((start_arm + 1) % 2), 0]},
        {"template": "world/Barrier", "name": "Barrier2", "position": P(c, (start_arm + 3) % 4, 16, -2),
         "rotation": [0, 90 * ((start_arm + 3) % 2), 0]},
        {"template": "world/Crates", "name": "Crates1", "position": P(c, (start_arm + 2) % 4, 26, 3.5)},
    ]
    children.append({"name": "Obstacles", "children": obstacles})

    story_objects, story_kills = stories(n, c, root, start_arm)
    children += story_objects
    components = [{"type": "level_setting", "enemies": count + story_kills, "Position": f"{root}/Start",
                   "mission_time": mission_time}]

    if n in KEY_LEVELS:
        children.append({"template": "world/Key", "name": "Key", "position": P(c, (start_arm + 2) % 4, 34 if n != 1 else 14, 0)})
    if n in PRISONER_LEVELS:
        arm = (start_arm + 2) % 4
        children.append({"template": "world/Cage", "name": "Cage", "position": P(c, arm, 30, 0)})
        children.append({"template": "world/Prisoner", "name": "Prisoner", "position": P(c, arm, 30, 0, y=0.12),
                         "rotation": [0, facing(arm), 0]})
        components.append({"type": "door_check", "prisoner": f"{root}/Prisoner", "Cage": f"{root}/Cage"})
    if n in MAP_LEVELS:
        arm = (start_arm + 1) % 4
        children.append({"template": "world/Map", "name": "Map", "position": P(c, arm, 36, 0),
                         "set": {"": {"map_get": {"New_Enemies": f"{root}/Reinforcements"}}}})
        wave = [soldier(f"Wave{k + 1}", P(c, (arm + 1) % 4, 30 + 4 * k, 3 - 6 * (k % 2)),
                        [P(c, (arm + 1) % 4, 10, 0), P(c, arm, 20, 0)]) for k in range(3)]
        children.append({"name": "Reinforcements", "active": False, "children": wave})
    if n in POLICE_LEVELS:
        arm = (start_arm + 3) % 4
        children.append({"template": "world/PoliceZone", "name": "PoliceZone", "position": P(c, arm, 24, 0),
                         "components": [{"type": "police_active", "Police_Man_Enemies": f"{root}/PoliceSquad"}]})
        squad = [soldier(f"Police{k + 1}", P(c, arm, 36 + 3 * k, 3 - 6 * (k % 2)), [P(c, arm, 20, 0), P(c, arm, 40, 0)],
                         kind="Police") for k in range(3)]
        children.append({"name": "PoliceSquad", "active": False, "children": squad})
    if n in TRAFFIC_LEVELS:
        loop = [P(c, a, 40, -3) for a in range(4)]
        children.append({"name": "Route", "children": [{"name": f"Point{k}", "position": p} for k, p in enumerate(loop)]})
        children.append({"template": "world/Traffic", "name": "Traffic", "position": P(c, (start_arm + 2) % 4, 40, -3),
                         "set": {"": {"Patrolligpoints": {"waypoints": [f"{root}/Route/Point{k}" for k in range(4)]}}}})

    return {"name": f"Level{n}", "components": components, "children": children}


def stories(n, c, root, start_arm):
    """Level n's story panels (a Story each, opening after a number of kills) and
    the hidden groups they bring in. Returns the objects and the kills they add
    to the level's target."""
    objects, added = [], 0
    for i, (kills, text, wave) in enumerate(STORIES.get(n, []), start=1):
        arm = (start_arm + 1 + i) % 4
        group = f"StoryWave{i}"
        objects.append({"name": f"Story{i}", "components": [{
            # The panel, its label, the controls and the tick are the level scene's: it links them.
            "type": "Story", "missionStatements": text, "story_start_on_enemies": kills,
            "new_enemies_on": f"{root}/{group}"}]})
        objects.append({"name": group, "active": False, "children": [
            soldier(f"Wave{k + 1}", P(c, arm, 14 + 4 * k, 3 - 6 * (k % 2)), [P(c, arm, 6, 0), P(c, arm, 18, 0)])
            for k in range(wave)]})
        added += wave
    return objects, added


def outputs():
    """The templates this module writes, by path under assets/, with their builders."""
    return [(f"prefabs/levels/Level{n}.json", lambda n=n: level(n)) for n in range(1, LEVEL_COUNT + 1)]
