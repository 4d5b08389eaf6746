"""The office block on the west side of the street: two floors joined by a stair, the
lobby with its drone and the reception clerk, the ground floor's offices, the storeroom
with the yellow card, the yellow door to the back rooms where Jo is held, and upstairs
the open office with the tablet room that stays shut until the power is back.

Everything is local to the lot's min corner (world (-36, 0, 36)); the street door is in
the east wall (local x = 28) at local z = 15, world z = 51.
"""

from decor import ceiling_fan, scrolling_screen
from shapes import Part, box, ceiling, still_shot, floor, group, point, prefab, trigger, wall_x, wall_z

ORIGIN = (-36, 0, 36)
SIZE_X, SIZE_Z = 28, 30
UPPER = 3.6  # top of the upper floor
ROOF = 7.2
DOOR_Z = 15  # the street door, local z

# Colours: warm grey concrete outside, pale corporate inside, the yellow of the lock.
OUTER = "#8C939B"
INNER = "#D9D4C7"
INNER_UP = "#CBD3D9"
FLOOR_GROUND = "#A89F8F"
FLOOR_UP = "#A7B2BC"
DESK = "#6B5B4B"
SCREEN = "#1F2A33"
TRIM = "#3E444C"

FIND_CARDS_TARGETS = ["Office/OfficeStoreroom/OfficeCardCrate", "Office/OfficeYellowLock",
                      "Office/OfficeStoreroom/OfficeCardShelf"]

QUESTS = [
    # The storyline swaps these markers for the access cards lying in the world when the
    # quest starts, so the list needs at least as many entries as there are cards.
    {"questName": "FindKeyCards", "singleTimes": True, "objectsForHint": FIND_CARDS_TARGETS},
    {"questName": "FreeJo", "singleTimes": True, "objectsForHint": ["Office/OfficeJoTrigger"]},
    {"questName": "GetArchiveCode", "singleTimes": True,
     "objectsForHint": ["Office/OfficeTabletRoom/OfficeTablet"]},
]

POPUPS = [
    ("FindKeyCards", 1000, 3), ("FreeJo", 1000, 3), ("GetArchiveCode", 1000, 3),
    ("OfficeSecurityLog", 1000, 3), ("OfficeTabletNote", 1000, 3),
    ("OfficeClerkName", 1000, 2), ("OfficeClerkAside1", 1000, 3), ("OfficeClerkAside2", 1000, 3),
    ("OfficeJoName", 1000, 2), ("OfficeJoLine1", 1000, 3), ("OfficeJoLine2", 1000, 3),
    ("OfficeJoLine3", 1000, 3), ("OfficeJoWaiting", 1000, 3),
]


def _archive_keypad():
    """The scene path of the tower's archive keypad: the tower module's own word for it if it
    gives one, else the path of its object named "TowerArchiveKeypad"; none without a tower."""
    try:
        import tower
    except ImportError:
        return None
    if getattr(tower, "ARCHIVE_KEYPAD", None):
        return tower.ARCHIVE_KEYPAD
    for root in tower.build().objects:
        found = _find_path(root, "TowerArchiveKeypad")
        if found:
            return found
    return None


def _find_path(node, name, above=""):
    here = f"{above}/{node['name']}" if above else node["name"]
    if node["name"] == name:
        return here
    for child in node.get("children", []):
        found = _find_path(child, name, here)
        if found:
            return found
    return None


def build():
    root = group("Office", _shell() + _ground_floor() + _upper_floor() + _stairs() + _story()
                 + _characters() + _probes(), pos=ORIGIN)
    return Part(objects=[root], quests=QUESTS, popups=POPUPS,
                ai_groups={"Jo": "Office/OfficeJo", "dronesEnemy": ["Office/OfficeDrone"],
                           "TSeries": ["Office/OfficeRobot"]})


# ---------------------------------------------------------------------------------------
# The building


def _shell():
    t = 0.5
    door = [(DOOR_Z, 2.4, 2.8)]
    walls = [
        wall_x("OfficeWallSouth", 0, SIZE_X, t / 2, ROOF, OUTER, thickness=t),
        wall_x("OfficeWallNorth", 0, SIZE_X, SIZE_Z - t / 2, ROOF, OUTER, thickness=t),
        wall_z("OfficeWallWest", t, SIZE_Z - t, t / 2, ROOF, OUTER, thickness=t),
        wall_z("OfficeWallEast", t, SIZE_Z - t, SIZE_X - t / 2, ROOF, OUTER, thickness=t,
               openings=door),
    ]
    roof = box("OfficeRoof", (SIZE_X / 2, ROOF + 0.15, SIZE_Z / 2), (SIZE_X + 0.4, 0.3, SIZE_Z + 0.4),
               "#9A9FA6")  # light enough that the upper ceiling reads from inside
    # The ground floor's tiles sit a finger above the street's ground so the two never
    # fight for the same pixels; the step is far below what anyone climbs.
    ground = floor("OfficeFloorGround", t / 2, t / 2, SIZE_X, SIZE_Z - t / 2, 0.02, FLOOR_GROUND,
                   thickness=0.1)
    sign = box("OfficeSign", (SIZE_X + 0.06, 3.2, DOOR_Z), (0.08, 0.5, 3.4), "#E8C63A",
               collider=False)
    canopy = box("OfficeCanopy", (SIZE_X + 0.6, 2.95, DOOR_Z), (1.2, 0.12, 3.6), TRIM,
                 collider=False)
    return walls + [roof, ground, sign, canopy] + _windows() + _ceilings() + _decorations()


CEILING = "#E4E1D8"
CEILING_GLOW = "#46443D"
LAMP = "#FFF8E6"
LAMP_GLOW = "#FFF0CC"


def _ceilings():
    """Pale ceilings under the upper floor's slabs (round the stairwell) and under the roof,
    with strip lights over the lobby, the corridor, the offices and the open office."""
    under = UPPER - 0.2
    parts = [
        ceiling("OfficeCeilingGroundA", 0.5, 0.5, 24.8, SIZE_Z - 0.5, under, CEILING, CEILING_GLOW),
        ceiling("OfficeCeilingGroundB", 24.8, 0.5, SIZE_X - 0.5, 19.4, under, CEILING,
                CEILING_GLOW),
        ceiling("OfficeCeilingGroundC", 24.8, 25.4, SIZE_X - 0.5, SIZE_Z - 0.5, under, CEILING,
                CEILING_GLOW),
        ceiling("OfficeCeilingUpper", 0.5, 0.5, SIZE_X - 0.5, SIZE_Z - 0.5, ROOF, CEILING,
                CEILING_GLOW),
    ]
    spots = [("Lobby", 20, under, z) for z in (5, 12, 19, 25)] + \
            [("Corridor", x, under, 12) for x in (4, 10)] + \
            [("Offices", x, under, 5) for x in (4, 12)] + \
            [("Upper", x, ROOF, z) for x in (8, 16) for z in (6, 15, 24)]
    for i, (room, x, y, z) in enumerate(spots):
        parts.append(box(f"OfficeLight{room}{i}", (x, y - 0.04, z), (2.4, 0.04, 0.5), LAMP,
                         collider=False, emission=LAMP_GLOW))
    return parts


def _decorations():
    """The lobby's news screen on the wall facing the street door, and a fan over the open
    office upstairs."""
    return [
        scrolling_screen("OfficeLobbyScreen", (16.12, 2.2, 6), 2.6, 1.0, rot=(0, -90, 0)),
        ceiling_fan("OfficeUpperFan", (12, ROOF - 0.02, 15), blades="#CBD3D9", speed=130),
    ]


def _windows():
    """Dark glass panes on the street front and the back, one row per floor: looks only."""
    panes = []
    for i, z in enumerate((4, 8, 22, 26)):
        for level, y in (("G", 1.8), ("U", 5.4)):
            panes.append(box(f"OfficeWindowE{level}{i}", (SIZE_X + 0.03, y, z), (0.04, 1.3, 2.2),
                             "#33475B", collider=False))
    for i, x in enumerate((5, 11, 17, 23)):
        panes.append(box(f"OfficeWindowN{i}", (x, 5.4, SIZE_Z + 0.03), (2.2, 1.3, 0.04),
                         "#33475B", collider=False))
    return panes


def _desk(name, x, z, rot=0):
    """A desk with its screen: one solid block and a screen on it."""
    return group(name, [
        box("Top", (0, 0.38, 0), (1.6, 0.76, 0.8), DESK),
        box("Screen", (0, 1.0, 0.2), (0.6, 0.4, 0.05), SCREEN, collider=False),
    ], pos=(x, 0, z), rot=(0, rot, 0))


def _ground_floor():
    h, t = UPPER - 0.2, 0.2
    walls = [
        # The lobby's west wall with the way into the corridor.
        wall_z("OfficeLobbyWall", 0.5, SIZE_Z - 0.5, 16, h, INNER, thickness=t,
               openings=[(12, 2.0, 2.6)]),
        # The corridor: offices to the south, the storeroom and the yellow door to the north.
        wall_x("OfficeCorridorSouth", 0.5, 16, 10, h, INNER, thickness=t,
               openings=[(4, 1.8, 2.4), (12, 1.8, 2.4)]),
        wall_z("OfficeOfficesSplit", 0.5, 10, 8, h, INNER, thickness=t),
        wall_x("OfficeCorridorNorth", 0.5, 16, 14, h, INNER, thickness=t,
               openings=[(3.5, 1.8, 2.4), (11.5, 2.0, 2.6)]),
        wall_z("OfficeStoreroomWall", 14, 21, 7, h, INNER, thickness=t),
        # Between the back hall (and the storeroom) and Jo's room.
        wall_x("OfficeBackWall", 0.5, 16, 21, h, INNER, thickness=t, openings=[(11.5, 1.8, 2.4)]),
    ]
    lobby = [
        box("OfficeReception", (20, 0.55, 9), (3.2, 1.1, 0.8), "#8E3B46"),
        box("OfficeReceptionTop", (20, 1.13, 9), (3.4, 0.06, 1.0), "#E5DED0", collider=False),
        box("OfficePlantPot", (26.6, 0.3, 2), (0.6, 0.6, 0.6), "#7A5230"),
        box("OfficePlant", (26.6, 1.0, 2), (0.8, 0.9, 0.8), "#3C7A4A", collider=False),
        box("OfficeBench", (17, 0.23, 4), (0.6, 0.46, 2.4), TRIM),
        prefab("prefabs/monitors/monitor_station.json", "OfficeSecurityMonitor", pos=(16.15, 1.5, 18),
               rot=(0, 90, 0), components=[{
                   "type": "MonitorController", "popUpName": "OfficeSecurityLog"}]),
    ]
    offices = [_desk("OfficeDeskA1", 2.5, 3), _desk("OfficeDeskA2", 5.5, 6),
               _desk("OfficeDeskB1", 10.5, 3), _desk("OfficeDeskB2", 13.5, 6)]
    return walls + lobby + offices + [_storeroom(), _jo_room()]


def _storeroom():
    card = prefab("prefabs/items/YellowAccessCardWorld.json", "OfficeYellowCard",
                  pos=(2.0, 0.62, 19.3), rot=(0, 20, 0),
                  components=[{"type": "InventoryItemObject", "itemID": "Office.YellowCard"}])
    return group("OfficeStoreroom", [
        box("OfficeCardShelf", (4.2, 0.9, 20.6), (4.8, 1.8, 0.5), "#5C6670"),
        prefab("prefabs/crate.json", "OfficeCardCrate", pos=(2.0, 0, 19.3)),
        prefab("prefabs/crate.json", "OfficeCrate2", pos=(1.2, 0, 15.2), rot=(0, 90, 0)),
        prefab("prefabs/crate.json", "OfficeCrate3", pos=(5.8, 0, 15.4)),
        prefab("prefabs/item_generator.json", "OfficeSupplyGenerator", pos=(4.6, 0, 17.8),
               components=[{"type": "ItemGenerator",
                            "itemsForSpawn": ["Resources/Items/Battery.json",
                                              "Resources/Items/EnergyDrink.json"],
                            "delayTime": 90, "distToPlayer": 12}]),
        card,
    ])


def _jo_room():
    # Light bars round Jo's chair: they go out a few seconds after the player comes in.
    bars = group("OfficeJoBars", [
        box(f"Bar{i}", (x, 1.1, z), (0.06, 2.2, 0.06), "#FF4D4D", collider=False)
        for i, (x, z) in enumerate([(2.6, 24.6), (5.4, 24.6), (2.6, 27.4), (5.4, 27.4),
                                    (4.0, 24.6), (4.0, 27.4), (2.6, 26), (5.4, 26)])
    ])
    return group("OfficeJoRoom", [
        box("OfficeJoChair", (4.0, 0.25, 26.8), (0.5, 0.5, 0.5), "#2E3440"),
        box("OfficeJoTable", (9, 0.38, 27.5), (2.0, 0.76, 1.0), DESK),
        box("OfficeJoLamp", (9, 0.95, 27.5), (0.25, 0.4, 0.25), "#F2E6A0", collider=False),
        bars,
    ])


def _upper_floor():
    y, h, t = UPPER, ROOF - UPPER - 0.2, 0.2
    slabs = [
        floor("OfficeFloorUpperA", 0.5, 0.5, 24.8, SIZE_Z - 0.5, y, FLOOR_UP),
        floor("OfficeFloorUpperB", 24.8, 0.5, SIZE_X - 0.5, 19.4, y, FLOOR_UP),
        floor("OfficeFloorUpperC", 24.8, 25.4, SIZE_X - 0.5, SIZE_Z - 0.5, y, FLOOR_UP),
        # Railings round the stairwell.
        box("OfficeRailWest", (24.7, y + 0.5, 22.4), (0.2, 1.0, 6.0), TRIM),
        box("OfficeRailSouth", (26.15, y + 0.5, 19.3), (2.7, 1.0, 0.2), TRIM),
    ]
    walls = [
        wall_x("OfficeTabletRoomWall", 0.5, 8, 10, h, INNER_UP, thickness=t, y=y,
               openings=[(4, 2.0, 2.6)]),
        wall_z("OfficeTabletRoomSide", 0.5, 10, 8, h, INNER_UP, thickness=t, y=y),
    ]
    desks = [group(n, [_desk("Desk", 0, 0, r)], pos=(x, y, z))
             for n, x, z, r in [("OfficeDeskU1", 12, 4, 0), ("OfficeDeskU2", 16, 4, 0),
                                ("OfficeDeskU3", 12, 24, 180), ("OfficeDeskU4", 16, 24, 180),
                                ("OfficeDeskU5", 4, 20, 90)]]
    # The server cabinet hums where it stands.
    server = box("OfficeServerRack", (20.5, y + 1.0, 28.8), (1.6, 2.0, 0.8), "#2B3038",
                 components=[{"type": "AudioSource", "clip": "sounds/generator_hum_loop.wav",
                              "loop": True, "playOnAwake": True, "spatialBlend": 1,
                              "volume": 0.2, "outputAudioMixerGroup": "mixer.json#Scenery"}])
    tablet_room = group("OfficeTabletRoom", [
        box("OfficeTabletDesk", (3, 0.38, 3), (2.0, 0.76, 1.0), DESK),
        prefab("prefabs/items/TabletWorld.json", "OfficeTablet", pos=(3, 0.78, 3),
               components=[_tablet_helper(),
                           {"type": "InventoryItemObject", "itemID": "Office.Tablet"}]),
    ], pos=(0, y, 0))
    return slabs + walls + desks + [server, tablet_room]


def _tablet_helper():
    helper = {"type": "IPadHelper", "popUpName": "OfficeTabletNote",
              "callbackFunctionForUse": [{"target": "Storyline", "component": "Storyline",
                                          "operation": "FinishQuest", "string": "GetArchiveCode"}]}
    keypad = _archive_keypad()
    if keypad:
        # With the keypad's code the tablet hands over to the archive: the quest list
        # then carries the code the player will type there.
        helper.update({"codeGenerator": keypad, "questNameForStartFromUse": "OpenArchive"})
    return helper


def _stairs():
    """Eighteen steps of 0.2 m along +z by the east wall, from the lobby to the upper
    floor's landing: low enough for the player's step and the navigation's climb."""
    steps = []
    for i in range(1, 19):
        top = 0.2 * i
        z0 = 20 + 0.3 * (i - 1)
        steps.append(box(f"Step{i:02d}", (26.2, top / 2, z0 + 0.15), (2.6, top, 0.3), "#9C9488",
                         walkable=True))
    return [group("OfficeStairs", steps)]


# ---------------------------------------------------------------------------------------
# Doors, triggers and the story's scripts


def _story():
    yellow_door = prefab("prefabs/doors/sliding_door.json", "OfficeLockedDoor", pos=(11.5, 0, 14),
                         components=[{"type": "AutomaticDoorSystem", "ID": "Office.LockedDoor",
                                      "closedForPlayer": True,
                                      "closedForThisEnemys": ["Office/OfficeGuard1",
                                                              "Office/OfficeRobot"]}])
    yellow_lock = prefab("prefabs/doors/yellow_key_card_lock.json", "OfficeYellowLock",
                         pos=(13.3, 1.3, 13.85),
                         components=[{"type": "DoorLockController",
                                      "controlledDoor": "Office/OfficeLockedDoor"}])
    # Past the yellow door: the card has done its work and Jo is the next thing.
    back_hall = prefab("prefabs/story/quest_trigger.json", "OfficeBackHallTrigger",
                       pos=(11.5, 0, 18.5),
                       components=[{"type": "BoxCollider", "size": [8.6, 2.5, 1]},
                                   {"type": "QuestTriggerHelper", "questNameForStart": "FreeJo",
                                    "questNameForFinish": "FindKeyCards"}])
    # In Jo's doorway: Jo is let go, the bars go out, and she sends Vee to Johnny.
    jo_trigger = trigger("OfficeJoTrigger", (11.5, 1.25, 22.4), (4, 2.5, 1.2), [
        {"type": "JoActivationQuestHelper", "audioClip": "sounds/keypad_beep.wav",
         "controlledAI": ["Office/OfficeJo"], "controlledObjs": ["Office/OfficeJoRoom/OfficeJoBars"]},
        {"type": "QuestTriggerHelper", "questNameForStart": "TalkToJohnny",
         "questNameForFinish": "FreeJo"},
    ], layer=2)
    # Upstairs: the tablet room's door answers only once the power is back. The panel's
    # key is the panel itself, which no hand ever holds, so no card opens it either.
    tablet_door = prefab("prefabs/doors/sliding_door.json", "OfficeTabletDoor", pos=(4, UPPER, 10),
                         components=[{"type": "AutomaticDoorSystem", "ID": "Office.TabletDoor",
                                      "closedForPlayer": True,
                                      "closedForThisEnemys": ["Office/OfficeGuard2"]}])
    tablet_panel = prefab("prefabs/doors/yellow_key_card_lock.json", "OfficeTabletDoorPanel",
                          pos=(5.8, UPPER + 1.3, 10.15), rot=(0, 180, 0),
                          components=[{"type": "DoorLockController",
                                       "controlledDoor": "Office/OfficeTabletDoor",
                                       "key": "Office/OfficeTabletDoorPanel",
                                       "openByQuest": True, "questNameForOpen": "PowerUp"}])
    return [yellow_door, yellow_lock, back_hall, jo_trigger, tablet_door, tablet_panel]


# ---------------------------------------------------------------------------------------
# Characters


def _path(name, points):
    return group(name, [point(f"P{i + 1}", p) for i, p in enumerate(points)])


def _characters():
    y = UPPER
    paths = [
        _path("OfficeGuard1Path", [(23, 0, 3), (23, 0, 18), (9, 0, 12), (4, 0, 6)]),
        _path("OfficeGuard2Path", [(12, y, 15), (22, y, 6), (22, y, 27), (4, y, 24)]),
        _path("OfficeRobotPath", [(12, 0, 5), (2.5, 0, 12), (3.5, 0, 17)]),
        _path("OfficeDronePath", [(18.5, 0, 3), (25, 0, 3), (25, 0, 13), (18.5, 0, 13)]),
        _path("OfficeJoPath", [(4, 0, 26), (6.5, 0, 25)]),
    ]
    guards = [
        prefab("prefabs/ai_guard.json", "OfficeGuard1", pos=(23, 0, 5), rot=(0, 0, 0),
               components=[{"type": "AI_Controller", "ID": "Office.Guard1",
                            "pathPointsParent": "Office/OfficeGuard1Path"}]),
        prefab("prefabs/ai_guard.json", "OfficeGuard2", pos=(12, y, 14), rot=(0, 90, 0),
               components=[{"type": "AI_Controller", "ID": "Office.Guard2",
                            "pathPointsParent": "Office/OfficeGuard2Path"}]),
        prefab("prefabs/ai_robot.json", "OfficeRobot", pos=(11, 0, 5), rot=(0, -90, 0),
               components=[{"type": "AI_Controller", "ID": "Office.Robot",
                            "pathPointsParent": "Office/OfficeRobotPath"}]),
        prefab("prefabs/ai_drone.json", "OfficeDrone", pos=(22, 2.07, 3), rot=(0, 90, 0),
               components=[{"type": "DronesController", "ID": "Office.Drone",
                            "pathPointsParent": "Office/OfficeDronePath",
                            "sendStartPursuitMassageControllers": ["Office/OfficeGuard1"]}]),
    ]
    jo = prefab("prefabs/ai_friend_jo.json", "OfficeJo", pos=(4, 0, 26), rot=(0, 90, 0),
                components=[{"type": "AI_Controller", "ID": "Office.Jo", "onePlace": True,
                             "pathPointsParent": "Office/OfficeJoPath"}],
                children=[_voice("OfficeJoVoice", "OfficeJoName", "TalkToJohnny",
                                 ["OfficeJoLine1", "OfficeJoLine2", "OfficeJoLine3"],
                                 ["OfficeJoWaiting"])])
    return paths + guards + [jo, _clerk()]


def _voice(name, char_name, quest, lines, default_lines):
    """What the interaction ray finds on a character: a box round the body that talks."""
    dialog = {"type": "DialogsHelper", "charName": char_name,
              "defaultDialogPopUpNames": default_lines,
              "dialogClip": "sounds/dialog_murmur_loop.wav"}
    if quest:
        dialog.update({"questNameForDialog": quest, "dialogPopUpNames": lines})
    return {"name": name, "tag": "InteractiveObject",
            "components": [{"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.7, 1.8, 0.5]},
                           dialog]}


def _clerk():
    """The receptionist: not one of the guards, but she knows their habits."""
    body = [
        box("Legs", (0, 0.45, 0), (0.35, 0.9, 0.25), "#2C3E50", collider=False),
        box("Torso", (0, 1.2, 0), (0.5, 0.6, 0.3), "#7D5BA6", collider=False),
        box("Head", (0, 1.68, 0), (0.26, 0.3, 0.26), "#E8C4A0", collider=False),
    ]
    clerk = _voice("OfficeClerk", "OfficeClerkName", None, [],
                   ["OfficeClerkAside1", "OfficeClerkAside2"])
    clerk.update({"position": [20, 0, 10], "rotation": [0, 180, 0], "children": body})
    return clerk


def _probes():
    """The indoor probe: one object with a volume per floor, so the indoor check spends
    one probe's time on the whole block."""
    size = [SIZE_X - 1, 3.3, SIZE_Z - 1]
    return [{"name": "OfficeProbe", "layer": 2, "position": [SIZE_X / 2, 0, SIZE_Z / 2],
             "components": [
                 {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.7, 0], "size": size},
                 {"type": "BoxCollider", "isTrigger": True, "center": [0, UPPER + 1.7, 0],
                  "size": size},
                 {"type": "TriggerPlayerCheck"}]}]


# ---------------------------------------------------------------------------------------
# Still scenes to look at the block by: the office alone under the town's sky, with a
# camera in the lobby or in Jo's room and the characters standing still where they start.
# make_town.py writes them to data/scenes/test/ with the town.

SHOTS = {
    "TownOfficeLobbyShot": ((16.8, 1.8, 1.2), (8, 32, 0)),
    "TownOfficeJoShot": ((14.9, 1.75, 22.2), (7, -72, 0)),
}


def _still(node):
    """The node with its characters' minds switched off, so they keep their places."""
    node = dict(node)
    if node.get("prefab", "").startswith("prefabs/ai_"):
        node["components"] = [dict(c, enabled=False)
                              if c["type"] in ("AI_Controller", "DronesController") else c
                              for c in node.get("components", [])]
    if "components" in node:  # the still has no storyline and no tower to call on
        node["components"] = [{k: v for k, v in c.items()
                               if k not in ("callbackFunctionForUse", "codeGenerator")}
                              for c in node["components"]]
    if "children" in node:
        node["children"] = [_still(c) for c in node["children"]]
    return node


def shot_scene(camera_at, camera_rot):
    return still_shot(ORIGIN, SIZE_X, SIZE_Z, camera_at, camera_rot, _still(build().objects[0]))


def still_scenes():
    """The office's screenshot scenes, by name under data/scenes/test."""
    return {name: shot_scene(at, rot) for name, (at, rot) in SHOTS.items()}
