"""The corporate tower on the west side of the street, at the north end of town.

Everything here is local to the root "Tower", which stands at the lot's south-west
corner (x = -38, z = 118). Local x runs east towards the street (the main door is in
the east wall at local x = 30), local z runs north.

The ground floor is the only one a player walks: the lobby with the reception desk and
the staff room on the street side, and behind the colour-code door the executive wing
with the open-plan office, the boss's office and the archive behind its keypad. The
glass block above the roof is the tower the town sees from the street.

The story's last five quests live here: OpenArchive (the colour door, its code on the
security monitor, then the keypad whose code the office tablet shows), CopyArchive (the
archive monitor), Escape (the alarm rings and the main door locks), UnlockMainDoor (the
reception's lockdown console) and Final (the getaway car at the kerb).
"""

from decor import ceiling_fan, scrolling_screen, turning_sign
from shapes import Part, box, ceiling, still_shot, floor, group, node, point, prefab, trigger, wall_x, wall_z

ROOT = "Tower"
ORIGIN = (-38, 0, 118)
WIDTH, DEPTH = 30, 34  # the lot, x and z
STOREY = 3.6
OUTER = 0.5  # outer walls stop the electro bullets
INNER = 0.3

# Glass and steel.
STEEL = "#4B5563"
STEEL_DARK = "#2F3742"
CONCRETE = "#C8CDD3"
GLASS = "#6F97B8"
GLASS_DARK = "#3E5F7D"
LOBBY_FLOOR = "#D9DCDF"
WING_FLOOR = "#8E969F"
CARPET = "#5A4E6B"
DESK = "#E5E7EA"
WOOD = "#6B4F3A"
ACCENT = "#1FA3A8"  # the corporation's teal
LIGHT = "#FFF6E0"

# Where the story's pieces stand (local).
MAIN_DOOR_Z = 17
COLOUR_DOOR_Z = 17
ARCHIVE_DOOR_Z = 16
WALL_A_X = 16  # lobby | executive wing
WALL_B_X = 9  # open-plan office | archive and the boss's office
# The hinged pair is drawn for a 1.1 m leaf: the navigation, which keeps every character half a
# metre off the posts, finds no way through that, and the player squeezes past the open leaf
# with a few centimetres to spare. The wing's door is the grand one instead, the whole pair half
# as large again (1.65 m leaf, full storey height), so the wing is on the lobby's mesh.
COLOUR_DOOR_SCALE = 1.5
COLOUR_DOOR_GAP = (COLOUR_DOOR_Z, 1.5 * COLOUR_DOOR_SCALE, 2.4 * COLOUR_DOOR_SCALE)

# The office tablet reveals this keypad's code (office.py reads the constant).
ARCHIVE_KEYPAD = "Tower/TowerArchive/TowerArchiveKeypad"


def path(*names):
    return "/".join((ROOT,) + names)


def lit_panel(name, pos, size=(1.6, 0.05, 0.6)):
    """A ceiling light: the renderer has one sun, so indoor lights glow by themselves."""
    return node(name, pos=pos, scale=size, components=[
        {"type": "MeshRenderer", "mesh": "Cube",
         "material": {"color": LIGHT, "emission": "#FFF0C8"}}])


def shell():
    """Outer walls, floors, roof and the glass tower above."""
    h = STOREY
    door = (MAIN_DOOR_Z, 2.6, 2.6)
    parts = [
        floor("TowerLobbyFloor", WALL_A_X, OUTER, WIDTH - OUTER, DEPTH - OUTER, 0.02,
              LOBBY_FLOOR, thickness=0.1),
        floor("TowerWingFloor", OUTER, OUTER, WALL_A_X, DEPTH - OUTER, 0.02, WING_FLOOR,
              thickness=0.1),
        wall_z("TowerWallEast", 0, DEPTH, WIDTH - OUTER / 2, h, CONCRETE, OUTER,
               openings=[door]),
        wall_z("TowerWallWest", 0, DEPTH, OUTER / 2, h, CONCRETE, OUTER),
        wall_x("TowerWallSouth", OUTER, WIDTH - OUTER, OUTER / 2, h, CONCRETE, OUTER),
        wall_x("TowerWallNorth", OUTER, WIDTH - OUTER, DEPTH - OUTER / 2, h, CONCRETE, OUTER),
        box("TowerRoof", (WIDTH / 2, h + 0.15, DEPTH / 2), (WIDTH + 0.4, 0.3, DEPTH + 0.4),
            STEEL_DARK),
        # The steel roof seen from inside would be black: a pale ceiling, lit by its panels.
        ceiling("TowerCeiling", OUTER, OUTER, WIDTH - OUTER, DEPTH - OUTER, h, "#E3E6E9",
                "#4A4F56"),
        box("TowerStep", (WIDTH + 0.6, 0.04, MAIN_DOOR_Z), (1.2, 0.08, 3.4), CONCRETE,
            walkable=True),
        # A canopy over the entrance, carrying the corporation's teal band.
        box("TowerCanopy", (WIDTH + 0.9, 3.0, MAIN_DOOR_Z), (1.8, 0.16, 5), STEEL,
            collider=False),
        box("TowerCanopyBand", (WIDTH + 1.81, 3.0, MAIN_DOOR_Z), (0.04, 0.12, 5), ACCENT,
            collider=False),
    ]
    # The street front: tall glass panes in steel frames either side of the door.
    for i, z in enumerate((4, 8, 12, 22, 26, 30)):
        parts.append(box(f"TowerFrontPane{i}", (WIDTH + 0.02, 1.9, z), (0.04, 2.6, 3.2), GLASS,
                         collider=False))
    parts.append(box("TowerFrontSill", (WIDTH + 0.05, 0.55, DEPTH / 2), (0.1, 0.1, DEPTH),
                     STEEL, collider=False))
    # The tower itself: a glass block on the roof with steel fins and a crown.
    top = 34
    bx0, bx1, bz0, bz1 = 7, 25, 6, 28
    cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
    parts.append(box("TowerBlock", (cx, h + 0.3 + (top - h - 0.3) / 2, cz),
                     (bx1 - bx0, top - h - 0.3, bz1 - bz0), GLASS_DARK))
    for i, z in enumerate(range(bz0, bz1 + 1, 3)):
        parts.append(box(f"TowerFinEast{i}", (bx1 + 0.1, (h + top) / 2, z), (0.2, top - h, 0.25),
                         STEEL, collider=False))
    for i, y in enumerate(range(7, top, 4)):
        parts.append(box(f"TowerFloorBand{i}", (cx, y, cz), (bx1 - bx0 + 0.1, 0.25,
                                                             bz1 - bz0 + 0.1), STEEL_DARK,
                         collider=False))
    parts.append(box("TowerCrown", (cx, top + 0.6, cz), (bx1 - bx0 - 4, 1.2, bz1 - bz0 - 4),
                     ACCENT, collider=False))
    return group("TowerShell", parts)


def lobby():
    h = STOREY
    staff_door_x = 26.5
    parts = [
        # Lobby | wing, with the colour door and the security monitor beside it.
        wall_z("TowerWallA", OUTER, DEPTH - OUTER, WALL_A_X, h, CONCRETE, INNER,
               openings=[COLOUR_DOOR_GAP]),
        box("TowerWallALogo", (WALL_A_X + 0.17, 2.9, 8), (0.04, 0.5, 4.0), ACCENT,
            collider=False),
        # The staff room in the north-east corner: only staff (and Tobrin) go in.
        wall_x("TowerStaffWall", WALL_A_X + 8.15, WIDTH - OUTER, 27, h, CONCRETE, INNER,
               openings=[(staff_door_x, 2.6, 2.6)]),
        wall_z("TowerStaffWallW", 27.15, DEPTH - OUTER, WALL_A_X + 8, h, CONCRETE, INNER),
        prefab("prefabs/doors/sliding_door.json", "TowerStaffDoor", pos=(staff_door_x, 0, 27),
               components=[{"type": "AutomaticDoorSystem", "ID": "Town.TowerStaffDoor",
                            "closedForPlayer": True}]),
        box("TowerStaffTable", (27, 0.38, 31), (1.6, 0.76, 0.9), WOOD),
        box("TowerStaffCoffee", (28.9, 0.5, 32.8), (0.8, 1.0, 0.6), STEEL),
        # The reception desk facing the main door, the lockdown console on it.
        box("TowerReceptionDesk", (23, 0.55, MAIN_DOOR_Z), (1.0, 1.1, 6), DESK),
        box("TowerReceptionTop", (23, 1.12, MAIN_DOOR_Z), (1.2, 0.05, 6.2), ACCENT,
            collider=False),
        box("TowerReceptionBack", (24.6, 1.6, MAIN_DOOR_Z), (0.2, 3.2, 5), STEEL_DARK),
        # Benches and planters.
        box("TowerBenchSouth", (27.5, 0.23, 5), (0.6, 0.45, 3), STEEL),
        box("TowerBenchNorth", (19, 0.23, 24), (3, 0.45, 0.6), STEEL),
        box("TowerPlanter1", (28.6, 0.4, 10), (0.8, 0.8, 0.8), STEEL_DARK, mesh="Cylinder"),
        box("TowerPlant1", (28.6, 1.3, 10), (0.9, 1.1, 0.9), "#3E7D4A", collider=False,
            mesh="Sphere"),
        box("TowerPlanter2", (28.6, 0.4, 24), (0.8, 0.8, 0.8), STEEL_DARK, mesh="Cylinder"),
        box("TowerPlant2", (28.6, 1.3, 24), (0.9, 1.1, 0.9), "#3E7D4A", collider=False,
            mesh="Sphere"),
        # The security monitor by the colour door shows the door's code while the archive
        # is the task; before and after, it shows the guards' own screen.
        prefab("prefabs/monitors/monitor_station.json", "TowerSecurityMonitor",
               pos=(WALL_A_X + 0.2, 1.5, COLOUR_DOOR_Z + 2.2), rot=(0, 90, 0),
               components=[{"type": "MonitorController", "popUpName": "TowerColourMonitor",
                            "blockedPopUpName": "TowerSecurityIdle",
                            "unblockQuestName": "OpenArchive", "unblockFromStartQuest": True,
                            "startUnblockQuestAfterUse": False, "startWithRGBCode": True,
                            "codeGenerator": path("TowerColourDoor", "Hinge", "HandleFront")}]),
        # The console that lifts the lockdown once the alarm has gone off.
        prefab("prefabs/monitors/monitor_station.json", "TowerReceptionMonitor",
               pos=(22.45, 1.45, MAIN_DOOR_Z - 1.5), rot=(0, 90, 0),
               components=[{"type": "MonitorController", "popUpName": "TowerLockdownConsole",
                            "blockedPopUpName": "TowerReceptionIdle",
                            "unblockQuestName": "UnlockMainDoor", "unblockFromStartQuest": True,
                            "startUnblockQuestAfterUse": False, "startWithButton": True,
                            "callbackFunctionForButton": [
                                {"target": path("TowerMainDoorScript"),
                                 "component": "UnlockMainDoorQuestHelper",
                                 "operation": "QuestSettings"},
                                {"target": "Storyline", "component": "Storyline",
                                 "operation": "FinishQuest", "string": "UnlockMainDoor"},
                                {"target": "Storyline", "component": "Storyline",
                                 "operation": "StartQuest", "string": "Final"}]}]),
    ]
    for i, z in enumerate((6, 12, 22, 28)):
        parts.append(lit_panel(f"TowerLobbyLight{i}", (21, h - 0.03, z), (3, 0.05, 0.8)))
    return group("TowerLobby", parts)


def decorations():
    """The corporation's figures running across the reception's back panel, facing the main
    door; its teal sign turning over the lobby; a fan over the boss's desk."""
    h = STOREY
    return group("TowerDecor", [
        scrolling_screen("TowerLobbyScreen", (24.72, 2.2, MAIN_DOOR_Z), 3.4, 1.1, rot=(0, -90, 0),
                         glow="#0F2E33", lines=("#7FE3F0", "#FFFFFF", "#1FA3A8")),
        turning_sign("TowerLobbySign", (26.8, h - 0.02, MAIN_DOOR_Z), (1.4, 0.45, 0.06), ACCENT,
                     "#0C4A4D", hang=0.6, speed=30),
        ceiling_fan("TowerBossFan", (4, h - 0.02, 25.5), blades=WOOD, metal=STEEL_DARK, speed=90),
    ])


def colour_door():
    """The executive wing's hinged door: a pair of handles, one on each side, that open it
    with one colour code (the security monitor shows it)."""
    handle = {"type": "ManualDoorController", "questsNameForFinish": []}
    return prefab("prefabs/hinged_door_pair.json", "TowerColourDoor",
                  pos=(WALL_A_X, 0, COLOUR_DOOR_Z), rot=(0, -90, 0), scale=(COLOUR_DOOR_SCALE,) * 3,
                  overrides=[
                      {"path": "Hinge",
                       "components": [{"type": "ManualDoor", "ID": "Town.TowerColourDoor"}]},
                      {"path": "Hinge/HandleFront",
                       "components": [dict(handle, ID="Town.TowerColourDoor.front")]},
                      {"path": "Hinge/HandleBack",
                       "components": [dict(handle, ID="Town.TowerColourDoor.back")]},
                  ])


def wing():
    h = STOREY
    parts = [
        # Open-plan office | archive (south) and the boss's office (north).
        wall_z("TowerWallB", OUTER, DEPTH - OUTER, WALL_B_X, h, CONCRETE, INNER,
               openings=[(ARCHIVE_DOOR_Z, 2.6, 2.6), (28, 1.6, 2.4), (5, 1.6, 2.4)]),
        wall_x("TowerArchiveWallS", OUTER, WALL_B_X, 10, h, CONCRETE, INNER),
        wall_x("TowerArchiveWallN", OUTER, WALL_B_X, 22, h, CONCRETE, INNER),
        box("TowerWingCarpet", (12.5, 0.075, 17), (6.5, 0.01, 32.5), CARPET, collider=False),
        # The boss's office: a wide desk and a window onto the yard.
        box("TowerBossDesk", (3.5, 0.4, 28), (1.0, 0.8, 2.6), WOOD),
        box("TowerBossChair", (2.5, 0.55, 28), (0.6, 1.1, 0.6), "#1B1B1F"),
        box("TowerBossWindow", (OUTER + 0.02, 1.9, 28), (0.04, 1.4, 4), GLASS, collider=False),
        box("TowerBossRug", (5, 0.08, 28), (5, 0.01, 6), "#7A2E3B", collider=False),
        # The meeting room to the south: a long table.
        box("TowerMeetingTable", (4.5, 0.38, 5), (2, 0.76, 5), DESK),
    ]
    # Desks of the open-plan office along its walls, screens glowing on them.
    for i, z in enumerate((4, 9, 25, 30)):
        parts.append(box(f"TowerOfficeDesk{i}", (15.1, 0.38, z), (1.2, 0.76, 2.4), DESK))
        parts.append(box(f"TowerOfficeScreen{i}", (15.35, 1.0, z), (0.05, 0.4, 0.7), "#1E3A4C",
                         collider=False))
    for i, z in enumerate((6, 17, 28)):
        parts.append(lit_panel(f"TowerWingLight{i}", (12.5, h - 0.03, z)))
    parts.append(lit_panel("TowerBossLight", (5, h - 0.03, 28)))
    return group("TowerWing", parts)


def archive():
    """Behind the keypad door: racks of files and the terminal that copies them."""
    h = STOREY
    parts = [
        prefab("prefabs/doors/sliding_door.json", "TowerArchiveDoor",
               pos=(WALL_B_X, 0, ARCHIVE_DOOR_Z), rot=(0, 90, 0),
               components=[{"type": "AutomaticDoorSystem", "ID": "Town.TowerArchiveDoor",
                            "closedForPlayer": True,
                            # Nobody walks the player in: the archive opens by its code.
                            "closedForThisEnemys": [path("TowerGuard1"), path("TowerGuard2"),
                                                    path("TowerBoss"), path("Tobrin"),
                                                    path("TowerDrone")]}]),
        prefab("prefabs/doors/keypad.json", "TowerArchiveKeypad",
               pos=(WALL_B_X + 0.2, 1.3, ARCHIVE_DOOR_Z + 2.0), rot=(0, 90, 0),
               components=[{"type": "CodeInput", "ID": "Town.TowerArchiveKeypad",
                            "doorsForControl": [path("TowerArchive", "TowerArchiveDoor")], "codeLength": 4,
                            "questsNameForFinish": ["OpenArchive"]}]),
        # A step inside the opened archive is the start of the copying.
        prefab("prefabs/story/quest_trigger.json", "TowerArchiveTrigger",
               pos=(5.2, 0, ARCHIVE_DOOR_Z), rot=(0, 90, 0),
               components=[{"type": "QuestTriggerHelper", "questNameForStart": "CopyArchive",
                            "questNameForFinish": "OpenArchive"}]),
        prefab("prefabs/monitors/monitor_station.json", "TowerArchiveMonitor",
               pos=(OUTER + 0.05, 1.5, ARCHIVE_DOOR_Z), rot=(0, 90, 0),
               components=[{"type": "MonitorController", "popUpName": "TowerArchiveFiles",
                            "blockedPopUpName": "TowerArchiveCopied",
                            "unblockQuestName": "CopyArchive", "unblockFromStartQuest": True,
                            "startUnblockQuestAfterUse": False, "startWithButton": True,
                            "callbackFunctionForButton": [
                                {"target": "Storyline", "component": "Storyline",
                                 "operation": "FinishQuest", "string": "CopyArchive"},
                                {"target": "Storyline", "component": "Storyline",
                                 "operation": "StartQuest", "string": "Escape"},
                                {"target": path("TowerMainDoor"),
                                 "component": "AutomaticDoorSystem",
                                 "operation": "LockForPlayer"}]}]),
        box("TowerArchiveDesk", (1.3, 0.45, ARCHIVE_DOOR_Z), (1.0, 0.9, 2.2), STEEL),
        lit_panel("TowerArchiveLight", (4.5, h - 0.03, ARCHIVE_DOOR_Z), (4, 0.05, 0.5)),
        {"name": "TowerArchiveHum", "position": [4.5, 2.5, ARCHIVE_DOOR_Z],
         "components": [{"type": "AudioSource", "clip": "sounds/ambient_indoor_loop.wav",
                         "loop": True, "playOnAwake": True, "spatialBlend": 1, "volume": 0.45,
                         "minDistance": 1, "maxDistance": 9,
                         "outputAudioMixerGroup": "mixer.json#Scenery"}]},
    ]
    for row, z in enumerate((11.0, 21.0)):
        for i, x in enumerate((2.0, 4.0, 6.0)):
            name = f"TowerRack{row}{i}"
            parts.append(box(name, (x, 1.1, z), (1.4, 2.2, 0.9), STEEL_DARK))
            parts.append(box(name + "Lamp", (x, 1.6, z + (0.46 if row == 0 else -0.46)),
                             (1.0, 0.06, 0.02), "#4BE37A", collider=False))
    return group("TowerArchive", parts)


def main_door():
    """The street door, its lock for the escape, and the script that lifts it."""
    return [
        prefab("prefabs/doors/double_sliding_door.json", "TowerMainDoor",
               pos=(WIDTH - OUTER / 2, 0, MAIN_DOOR_Z), rot=(0, 90, 0),
               components=[{"type": "AutomaticDoorSystem", "ID": "Town.TowerMainDoor",
                            "closedForPlayer": False}]),
        prefab("prefabs/story/alarm_listener.json", "TowerAlarm",
               pos=(WIDTH - 1.2, 3.3, MAIN_DOOR_Z + 2.2),
               components=[{"type": "FinishQuestEventListener", "comparedQuestName": "CopyArchive",
                            "afterRestartQuestName": "Escape"}]),
        # Walking up to the locked door during the escape: the lockdown has to be lifted.
        trigger("TowerLeaveTrigger", (WIDTH - 2.5, 1, MAIN_DOOR_Z), (1, 2, 4), [
            {"type": "LeaveQuestHelper", "CheckedActiveQuest": "Escape",
             "automaticDoor": path("TowerMainDoor"),
             "startQuestEvent": [
                 {"target": "Storyline", "component": "Storyline", "operation": "FinishQuest",
                  "string": "Escape"},
                 {"target": "Storyline", "component": "Storyline", "operation": "StartQuest",
                  "string": "UnlockMainDoor"}]}], layer=2),
        {"name": "TowerMainDoorScript",
         "components": [{"type": "UnlockMainDoorQuestHelper",
                         "automaticDoor": path("TowerMainDoor"),
                         "objectForDisable": path("TowerAlarm", "Beacon"),
                         "finalTrigger": path("TowerFinalTrigger")}]},
        {"name": "TowerLobbyHum", "position": [22, 2.5, MAIN_DOOR_Z],
         "components": [{"type": "AudioSource", "clip": "sounds/ambient_indoor_loop.wav",
                         "loop": True, "playOnAwake": True, "spatialBlend": 1, "volume": 0.25,
                         "minDistance": 2, "maxDistance": 14,
                         "outputAudioMixerGroup": "mixer.json#Scenery"}]},
    ]


def getaway_car():
    """Jo's car waiting at the kerb in front of the tower, Vee's seat inside it."""
    def piece(name, pos, size, color):
        return box(name, pos, size, color, collider=False)
    return {"name": "TowerGetawayCar", "position": [3.0, 0, 0],
            "components": [{"type": "BoxCollider", "center": [0, 0.7, 0],
                            "size": [1.8, 1.4, 4.2]}],
            "children": [
                piece("Body", (0, 0.55, 0), (1.8, 0.7, 4.2), "#3D7CC9"),
                piece("Cabin", (0, 1.15, 0.3), (1.6, 0.55, 2.2), "#2E3A46"),
                piece("WheelFL", (-0.9, 0.3, -1.3), (0.25, 0.6, 0.6), "#1A1A1A"),
                piece("WheelFR", (0.9, 0.3, -1.3), (0.25, 0.6, 0.6), "#1A1A1A"),
                piece("WheelBL", (-0.9, 0.3, 1.3), (0.25, 0.6, 0.6), "#1A1A1A"),
                piece("WheelBR", (0.9, 0.3, 1.3), (0.25, 0.6, 0.6), "#1A1A1A"),
                piece("TailLights", (0, 0.7, 2.11), (1.5, 0.12, 0.02), "#E03A2F"),
                point("Seat", (0.4, 0.3, 0.2), rot=(0, 180, 0)),
            ]}


def final_trigger():
    """On the pavement outside the main door: the way out once the lockdown is lifted."""
    return prefab("prefabs/story/final_trigger.json", "TowerFinalTrigger",
                  pos=(WIDTH + 3, 0, MAIN_DOOR_Z),
                  components=[
                      {"type": "FinalCutSceneHelper", "activationNeededQuest": "UnlockMainDoor",
                       "finalStartNeededQuest": "Final",
                       "finalCutScenePoint": path("TowerFinalTrigger", "TowerGetawayCar", "Seat")},
                      {"type": "TimelinePlayer",
                       "playableAsset": "timelines/story/tower_final.json"}],
                  overrides=[
                      {"path": "FinalTitle/Title",
                       "components": [{"type": "LocalizationForTextEditor",
                                       "uID": "tower.final.title"}]},
                      {"path": "FinalTitle/Subtitle",
                       "components": [{"type": "LocalizationForTextEditor",
                                       "uID": "tower.final.subtitle"}]}],
                  children=[getaway_car()])


def path_points(name, points):
    return group(name, [point(f"{name}P{i}", p) for i, p in enumerate(points)])


def cast():
    """Two guards, the boss, Tobrin (whom the doors let through) and a neutral drone."""
    def ai(prefab_path, name, pos, route, rot=(0, 0, 0), controller="AI_Controller", add=None,
           tag=None):
        n = prefab(prefab_path, name, pos=pos, rot=rot,
                   components=[{"type": controller, "ID": f"Town.{name}",
                                "pathPointsParent": path(route)}], add=add)
        if tag:
            n["tag"] = tag
        return n
    return [
        path_points("TowerGuard1Path", [(18.5, 0, 3), (18.5, 0, 30), (21, 0, 30), (21, 0, 3)]),
        path_points("TowerGuard2Path", [(12.5, 0, 2.5), (12.5, 0, 31.5)]),
        path_points("TowerBossPath", [(4.5, 0, 30.5), (6.5, 0, 25), (12, 0, 27)]),
        path_points("TobrinPath", [(19.5, 0, 9), (27, 0, 30.5)]),
        path_points("TowerDronePath", [(19, 0, 8), (26, 0, 6), (26, 0, 11)]),
        ai("prefabs/ai_guard.json", "TowerGuard1", (18.5, 0, 6), "TowerGuard1Path"),
        ai("prefabs/ai_guard.json", "TowerGuard2", (12.5, 0, 8), "TowerGuard2Path"),
        ai("prefabs/ai_boss.json", "TowerBoss", (5, 0, 29), "TowerBossPath", rot=(0, 90, 0)),
        # The doors know him by this name.
        ai("prefabs/ai_tobrin.json", "Tobrin", (20, 0, 10), "TobrinPath", tag="InteractiveObject",
           add=[{"type": "DialogsHelper", "charName": "TobrinName",
                 "defaultDialogPopUpNames": ["TobrinLine1", "TobrinLine2"],
                 "dialogClip": "sounds/dialog_murmur_loop.wav"}]),
        ai("prefabs/ai_drone_neutral.json", "TowerDrone", (22, 2.07, 8), "TowerDronePath",
           controller="DronesController"),
    ]


def probes():
    """The indoor detector's probe over the whole ground floor: one object, so a check
    asks the tower once, with one volume over the lobby and one over the wing."""
    def volume(x0, z0, x1, z1):
        return {"type": "BoxCollider", "isTrigger": True,
                "center": [(x0 + x1) / 2, STOREY / 2, (z0 + z1) / 2],
                "size": [x1 - x0, STOREY - 0.2, z1 - z0]}
    return [{"name": "TowerProbe", "layer": 2,
             "components": [volume(WALL_A_X + 0.2, OUTER, WIDTH - OUTER, DEPTH - OUTER),
                            volume(OUTER, OUTER, WALL_A_X - 0.2, DEPTH - OUTER),
                            {"type": "TriggerPlayerCheck"}]}]


QUESTS = [
    {"questName": "OpenArchive", "singleTimes": True,
     "objectsForHint": [path("TowerLobby", "TowerSecurityMonitor"),
                        path("TowerArchive", "TowerArchiveKeypad")]},
    {"questName": "CopyArchive", "singleTimes": True,
     "objectsForHint": [path("TowerArchive", "TowerArchiveMonitor")]},
    {"questName": "Escape", "singleTimes": True, "objectsForHint": [path("TowerMainDoor")]},
    {"questName": "UnlockMainDoor", "singleTimes": True,
     "objectsForHint": [path("TowerLobby", "TowerReceptionMonitor")]},
    {"questName": "Final", "singleTimes": True, "objectsForHint": [path("TowerFinalTrigger")]},
]

POPUPS = [
    ("OpenArchive", 1000, 3), ("CopyArchive", 1000, 3), ("Escape", 1000, 3),
    ("UnlockMainDoor", 1000, 3), ("Final", 1000, 3),
    ("TowerColourMonitor", 1000, 3), ("TowerSecurityIdle", 1000, 3),
    ("TowerArchiveFiles", 1000, 3), ("TowerArchiveCopied", 1000, 3),
    ("TowerLockdownConsole", 1000, 3), ("TowerReceptionIdle", 1000, 3),
    ("TobrinName", 1000, 1), ("TobrinLine1", 1000, 3), ("TobrinLine2", 1000, 3),
]


def build():
    children = [shell(), lobby(), colour_door(), wing(), archive(), decorations()]
    children += main_door() + [final_trigger()] + cast() + probes()
    return Part(objects=[group(ROOT, children, pos=ORIGIN)], quests=QUESTS, popups=POPUPS,
                ai_groups={"dronesEnemy": [path("TowerDrone")]})


# ---------------------------------------------------------------------------------------
# Still scenes to look at the tower by, and the ending played in the whole town.
# make_town.py writes them to data/scenes/test/ with the town.

SHOTS = {
    # From beside the main door across the lobby: the reception, the colour door beyond.
    "TownTowerLobbyShot": ((28.6, 1.75, 12.5), (6, -62, 0)),
    # From the archive's doorway: the racks and the terminal on the back wall.
    "TownTowerArchiveShot": ((8.2, 1.7, 14.2), (10, -98, 0)),
}

# Fields whose wired calls reach the town's services, which a still scene lacks.
_WIRED = ("callbackFunctionForButton", "startQuestEvent", "callbackFunctionForUse")


def _still(n):
    """The node with its characters' minds off and nothing wired to the story."""
    n = dict(n)
    if n.get("prefab", "").startswith("prefabs/ai_"):
        n["components"] = [dict(c, enabled=False)
                           if c["type"] in ("AI_Controller", "DronesController") else c
                           for c in n.get("components", [])]
        n.pop("addComponents", None)
    for key in ("components", "addComponents"):
        if key in n:
            n[key] = [{k: v for k, v in c.items() if k not in _WIRED} for c in n[key]]
    if "children" in n:
        n["children"] = [_still(c) for c in n["children"]]
    return n


def shot_scene(camera_at, camera_rot):
    return still_shot(ORIGIN, WIDTH, DEPTH, camera_at, camera_rot, _still(build().objects[0]))


def end_shot_scene():
    """The whole town with a director that plays the tower's quests through at once and
    starts the ending, so the getaway and the closing title can be looked at."""
    import make_town
    scene = make_town.gather()
    scene["objects"].append({"name": "TowerShotDirector", "components": [
        {"type": "TimelinePlayer", "playOnAwake": True,
         "playableAsset": "timelines/story/tower_end_shot.json"}]})
    return scene



def still_scenes():
    """The tower's screenshot scenes, by name under data/scenes/test."""
    scenes = {shot: shot_scene(at, rot) for shot, (at, rot) in SHOTS.items()}
    scenes["TownTowerEndShot"] = end_shot_scene()
    return scenes
