"""The power station on the east side of the street, north of the cafe.

Lot x in [8, 40], z in [76, 108]; the root sits at the lot's min corner, so every
position below is local: x runs 0..32 away from the street, z 0..32 up the street.

A one-storey west block (4 m) holds the entrance hall with the street door, the
workshop to the north and the locker room to the south. East of it the generator
hall rises two storeys (7.6 m): three turbine blocks, the generator station with
its three power lines, two guards on their rounds, and along the east wall the
control gallery (floor top at y = 4) reached by a ladder, with the grid switch and
the electro weapon on its stand.

The story here: Johnny, the technician, waits in the entrance hall. Once Jo has sent
Vee to him (TalkToJohnny), his dialog finishes that quest, starts PowerUp and sends
him to the generator hall, where he stops by the generator. RestorePower starts with
it and unlocks the power lines' sliders; the three lines at full finish RestorePower.
The grid switch up on the gallery then comes alive: its button finishes PowerUp and
starts GetArchiveCode (the office's), and lets Johnny go back to his round.
"""

from decor import scrolling_screen
from shapes import Part, box, ceiling, floor, group, node, point, prefab, trigger, wall_x, wall_z

ROOT = "PowerStation"
LOT = (8, 0, 76)

# Heights: the west block's roof, the hall's roof, the gallery's floor top.
LOW, HIGH, GALLERY = 4.0, 7.6, 4.0
DOOR_Z = 16  # the street door (world z = 92) and the hall's doorway line up on it

WALL = "#8E9188"
WALL_IN = "#B3B0A3"
HALL_WALL = "#7D858A"
ROOF = "#8F959A"  # light enough that the ceiling reads from inside
FLOOR_WEST = "#7A7568"
FLOOR_HALL = "#585E62"
STEEL = "#4A5560"
MACHINE = "#3F6E8C"
MACHINE_DARK = "#2B4A5E"
YELLOW = "#E0B31A"
BLACK = "#1C1C1C"
PIPE_RUST = "#9A4B2F"
PIPE_GREY = "#6C7A80"
WOOD = "#8A6A48"

QUESTS = [
    {"questName": "TalkToJohnny", "singleTimes": True,
     "objectsForHint": [f"{ROOT}/Johnny"]},
    {"questName": "PowerUp", "singleTimes": True,
     "objectsForHint": [f"{ROOT}/PowerGallery/PowerGridSwitch"]},
    {"questName": "RestorePower", "singleTimes": True,
     "objectsForHint": [f"{ROOT}/PowerGenerator/PowerMonitor1",
                        f"{ROOT}/PowerGenerator/PowerMonitor2",
                        f"{ROOT}/PowerGenerator/PowerMonitor3"]},
]

# Dialog lines stay on screen long enough to be read; the rest are short notices.
JOHNNY_LINES = ["JohnnyLine1", "JohnnyLine2", "JohnnyLine3", "JohnnyLine4"]
POPUPS = [
    ("TalkToJohnny", 1000, 4), ("PowerUp", 1000, 4), ("RestorePower", 1000, 4),
    ("JohnnyName", 1000, 1), ("JohnnyBusy", 1000, 3),
    ("GeneratorPower", 1000, 3), ("PowerGridLocked", 1000, 3), ("PowerGridReady", 1000, 3),
] + [(name, 1000, 5) for name in JOHNNY_LINES]


def build():
    root = group(ROOT, shell() + rooms() + hall() + gallery() + decorations() + characters()
                 + probes(), pos=LOT)
    return Part(objects=[root], quests=QUESTS, popups=POPUPS)


def decorations():
    """Vent fans high in the hall's end walls and the load figures running across a screen
    at the back of the control gallery."""
    return [
        prefab("prefabs/town/decor_fan.json", "PowerVentFanNorth", pos=(24, 5.5, 31.45)),
        prefab("prefabs/town/decor_fan.json", "PowerVentFanSouth", pos=(24, 5.5, 0.55),
               rot=(0, 180, 0)),
        scrolling_screen("PowerGalleryScreen", (31.45, GALLERY + 1.9, 24), 2.4, 0.9,
                         rot=(0, 90, 0), glow="#10261A",
                         lines=("#7CF08F", "#F0E27C", "#7CF08F")),
    ]


def path(*names):
    return "/".join((ROOT,) + names)


# --- the building --------------------------------------------------------------------------

def shell():
    """Outer walls (0.5 m: the electro bullets are fast), floors and the two roofs."""
    t = 0.5
    return [
        wall_z("PowerWallWest", 0, 32, 0.25, LOW, WALL, t, openings=[(DOOR_Z, 2.4, 2.8)]),
        wall_x("PowerWallSouthLow", 0, 10.5, 0.25, LOW, WALL, t),
        wall_x("PowerWallNorthLow", 0, 10.5, 31.75, LOW, WALL, t),
        wall_x("PowerWallSouthHigh", 10, 32, 0.25, HIGH, WALL, t),
        wall_x("PowerWallNorthHigh", 10, 32, 31.75, HIGH, WALL, t),
        wall_z("PowerWallEast", 0, 32, 31.75, HIGH, WALL, t),
        # Between the west block and the hall; above the low roof it is an outer wall.
        wall_z("PowerWallHall", 0.5, 31.5, 10.25, HIGH, HALL_WALL, t,
               openings=[(DOOR_Z, 2.4, 3.0)]),
        floor("PowerFloorWest", 0, 0.5, 10.5, 31.5, 0.01, FLOOR_WEST),
        floor("PowerFloorHall", 10.5, 0.5, 31.5, 31.5, 0.012, FLOOR_HALL),
        # The roofs seen from inside glow a little (a face turned down gets no sun), the
        # hall's dimmer: its own lamps are what light it once the grid is back.
        ceiling("PowerCeilingWest", 0.5, 0.5, 10.0, 31.5, LOW, "#D6D3C8", "#34322C"),
        ceiling("PowerCeilingHall", 10.5, 0.5, 31.5, 31.5, HIGH, "#A9B0B5", "#2C3034"),
        box("PowerRoofWest", (5.25, LOW + 0.15, 16), (10.5, 0.3, 32), ROOF),
        box("PowerRoofHall", (21, HIGH + 0.15, 16), (22, 0.3, 32), ROOF),
        # The sign over the street door and the door step.
        box("PowerSign", (-0.05, 3.3, DOOR_Z), (0.1, 0.5, 3.2), YELLOW, collider=False),
        box("PowerSignBolt", (-0.11, 3.3, DOOR_Z), (0.02, 0.36, 0.5), BLACK, collider=False),
    ]


def rooms():
    """The west block: the entrance hall, the workshop (north), the locker room (south)."""
    return [
        wall_x("PowerWallWorkshop", 0.5, 10, 22, LOW, WALL_IN, 0.25, openings=[(5, 1.6, 2.5)]),
        wall_x("PowerWallLockers", 0.5, 10, 10, LOW, WALL_IN, 0.25, openings=[(5, 1.6, 2.5)]),
        group("PowerEntrance", [
            box("PowerDesk", (6.5, 0.55, 12.2), (3, 1.1, 0.8), WOOD),
            box("PowerDeskTop", (6.5, 1.12, 12.2), (3.1, 0.05, 0.9), "#C9C2B2", collider=False),
            box("PowerNoticeBoard", (9.95, 1.8, 19.5), (0.05, 1.0, 1.6), "#D8CDB0",
                collider=False),
            box("PowerBench", (1.0, 0.25, 19), (0.6, 0.5, 2.4), STEEL),
            # Warning stripes at the doorway into the hall.
            stripes("PowerDoorStripe", 9.6, DOOR_Z, 0.6, 2.4),
        ]),
        group("PowerWorkshop", [
            box("PowerWorkbench", (5, 0.45, 30.8), (6, 0.9, 1.0), WOOD),
            box("PowerToolShelf", (9.6, 1.2, 27), (0.6, 2.4, 4), STEEL),
            box("PowerCrateA", (1.3, 0.4, 24), (0.8, 0.8, 0.8), "#7F6A3A"),
            box("PowerCrateB", (1.3, 0.3, 25.1), (0.6, 0.6, 0.6), "#7F6A3A"),
            box("PowerSpareCoil", (7.5, 1.05, 30.8), (0.5, 0.3, 0.5), PIPE_RUST, collider=False),
            prefab("prefabs/items/BatteryWorld.json", "PowerWorkshopBattery", pos=(4, 0.95, 30.8)),
            # The trap lies on the floor by the bench, where no round passes.
            prefab("prefabs/items/ElectromagneticTrapWorld.json", "PowerTrap",
                   pos=(2.5, 0.06, 28.5)),
        ]),
        group("PowerLockerRoom", [
            box("PowerLockers", (2, 1.0, 1.0), (3.5, 2.0, 0.7), "#52708A"),
            box("PowerLockerTable", (6, 0.4, 5), (1.6, 0.8, 1.0), WOOD),
            box("PowerKettle", (6.3, 0.9, 5), (0.2, 0.2, 0.2), "#B0B0B0", collider=False),
        ]),
    ]


def stripes(name, x, z, depth, width, n=6):
    """Yellow and black hazard stripes on the floor, `width` along z centred on z."""
    step = width / n
    parts = [box(f"{name}{i}", (x, 0.015, z - width / 2 + step * (i + 0.5)), (depth, 0.01, step),
                 YELLOW if i % 2 == 0 else BLACK, collider=False) for i in range(n)]
    return group(name, parts)


def turbine(name, z):
    """A big low-poly turbine block on its plinth, with a stack to the roof and a stripe border."""
    x0, x1 = 13.5, 21.0
    cx = (x0 + x1) / 2
    return group(name, [
        box(f"{name}Plinth", (cx, 0.25, z), (x1 - x0, 0.5, 5.0), STEEL, walkable=False),
        box(f"{name}Housing", (cx, 1.9, z), (x1 - x0 - 1.0, 2.8, 3.6), MACHINE),
        box(f"{name}Cowl", (cx - 1.5, 3.6, z), (3.0, 0.6, 2.6), MACHINE_DARK, collider=False),
        box(f"{name}Panel", (x1 - 0.45, 1.6, z), (0.06, 0.8, 1.4), "#9ED8A0", collider=False,
            components=[]),
        node(f"{name}Stack", pos=(cx + 2, 5.4, z), scale=(0.8, 2.2, 0.8),
             components=[{"type": "MeshRenderer", "mesh": "Cylinder",
                          "material": {"color": PIPE_GREY}}]),
        stripes(f"{name}StripeW", x0 - 0.4, z, 0.4, 5.6, n=8),
        stripes(f"{name}StripeE", x1 + 0.4, z, 0.4, 5.6, n=8),
    ])


def hall():
    """The generator hall: three turbines, pipes, the generator station, the guards' rounds."""
    pipes = group("PowerPipes", [
        box("PowerPipeHigh", (21, 6.6, 2.0), (21, 0.4, 0.4), PIPE_RUST, collider=False),
        box("PowerPipeHighN", (21, 6.6, 30.0), (21, 0.4, 0.4), PIPE_RUST, collider=False),
        box("PowerPipeCross", (17.25, 6.9, 16), (0.35, 0.35, 28), PIPE_GREY, collider=False),
        box("PowerPipeDownA", (11.0, 3.3, 2.0), (0.4, 6.6, 0.4), PIPE_RUST),
        box("PowerPipeDownB", (11.0, 3.3, 30.0), (0.4, 6.6, 0.4), PIPE_RUST),
    ])
    # Ceiling lamps that light up once the grid is back (Johnny's helper shows them).
    lamps = group("PowerHallLights", [
        box(f"PowerLamp{i}", (17.25, 7.35, z), (3.0, 0.1, 0.6), "#FFF4C8", collider=False)
        for i, z in enumerate((6, 16, 26))
    ], active=False)
    for lamp in lamps["children"]:
        lamp["components"][0]["material"]["emission"] = [0.9, 0.85, 0.6]
    dark_lamps = group("PowerHallLampsOff", [
        box(f"PowerLampOff{i}", (17.25, 7.42, z), (3.0, 0.06, 0.6), "#3A3A36", collider=False)
        for i, z in enumerate((6, 16, 26))
    ])
    hum = node("PowerHum", pos=(17.25, 2.0, 16), components=[{
        "type": "AudioSource", "clip": "sounds/generator_hum_loop.wav", "loop": True,
        "playOnAwake": True, "spatialBlend": 1, "volume": 0.8, "minDistance": 3,
        "maxDistance": 24, "outputAudioMixerGroup": "mixer.json#Scenery"}])
    return [
        turbine("PowerTurbineA", 5.0),
        turbine("PowerTurbineB", 27.0),
        group("PowerTransformer", [
            box("PowerTransformerBody", (15.5, 1.2, 10.5), (3.0, 2.4, 1.6), MACHINE_DARK),
            box("PowerTransformerFins", (15.5, 1.2, 11.4), (2.6, 2.0, 0.2), PIPE_GREY,
                collider=False),
        ]),
        generator_station(),
        stripes("PowerStationStripe", 21.2, 16, 0.5, 4.0),
        pipes, lamps, dark_lamps, hum,
        group("PowerGuard1Path", [point(f"PowerGuard1P{i}", p) for i, p in enumerate(
            [(12.2, 0, 9.0), (24.5, 0, 9.0), (24.5, 0, 1.8), (12.2, 0, 1.8)])]),
        group("PowerGuard2Path", [point(f"PowerGuard2P{i}", p) for i, p in enumerate(
            [(12.2, 0, 23.0), (24.5, 0, 23.0), (24.5, 0, 30.2), (12.2, 0, 30.2)])]),
        guard("PowerGuard1", (24.5, 0, 5.0), "PowerGuard1Path"),
        guard("PowerGuard2", (12.2, 0, 26.0), "PowerGuard2Path"),
    ]


def generator_station():
    """The generator with its three power lines, facing the hall's doorway (west).
    Every line's script lists all three receivers: any panel closing checks them all.
    The first line's script finishes RestorePower; the sliders move only while it is
    under way."""
    lines = [path("PowerGenerator", f"PowerMonitor{i}") for i in (1, 2, 3)]
    overrides = []
    for i in (1, 2, 3):
        overrides.append({"path": f"PowerMonitor{i}", "addComponents": [{
            "type": "GeneratorPowerQuestHelper",
            "QuestNameForComplete": "RestorePower",
            "QuestNameForSliderActivation": "RestorePower",
            "monitorEventsRecievers": lines}]})
    return prefab("prefabs/monitors/generator_station.json", "PowerGenerator",
                  pos=(22.5, 0, 16), rot=(0, 90, 0), overrides=overrides)


def gallery():
    """The control gallery along the east wall, its pillars and railing, the ladder, the
    grid switch, the weapon stand and its batteries."""
    x0, x1, z0, z1 = 26.0, 31.5, 0.5, 31.5
    ladder_z = 12.0
    rail_x = x0 + 0.05
    pillars = [box(f"PowerGalleryPillar{i}", (x0 + 0.2, (GALLERY - 0.3) / 2, z),
                   (0.3, GALLERY - 0.3, 0.3), STEEL) for i, z in enumerate((4, 20, 28))]
    rails = []
    for i, (a, b) in enumerate(((z0, ladder_z - 0.6), (ladder_z + 0.6, z1))):
        c, length = (a + b) / 2, b - a
        rails += [
            box(f"PowerRailTop{i}", (rail_x, GALLERY + 1.05, c), (0.08, 0.08, length), YELLOW,
                collider=False),
            box(f"PowerRailMid{i}", (rail_x, GALLERY + 0.55, c), (0.05, 0.05, length), YELLOW,
                collider=False),
            box(f"PowerRailToe{i}", (rail_x, GALLERY + 0.08, c), (0.05, 0.16, length), STEEL,
                collider=False),
            # What keeps a player on the gallery: an invisible sheet as high as the rail.
            node(f"PowerRailGuard{i}", pos=(rail_x, GALLERY + 0.6, c), scale=(0.1, 1.2, length),
                 components=[{"type": "BoxCollider", "walkable": False}]),
        ]
        rails += [box(f"PowerRailPost{i}_{k}", (rail_x, GALLERY + 0.55, a + k * 2.0),
                      (0.07, 1.1, 0.07), YELLOW, collider=False)
                  for k in range(int(length // 2.0) + 1)]
    switch_desk = box("PowerControlDesk", (31.0, GALLERY + 0.5, 16), (0.8, 1.0, 3.0), STEEL)
    grid_switch = prefab(
        "prefabs/monitors/monitor_station.json", "PowerGridSwitch",
        pos=(30.55, GALLERY + 1.45, 16), rot=(0, 90, 0),
        components=[{
            "type": "MonitorController",
            "popUpName": "PowerGridReady",
            "blockedPopUpName": "PowerGridLocked",
            "unblockQuestName": "RestorePower",
            "unblockFromStartQuest": False,
            "startUnblockQuestAfterUse": False,
            "startWithButton": True,
            # GetArchiveCode first, so that PowerUp's finish finds the next quest under way.
            "callbackFunctionForButton": [
                {"target": "Storyline", "component": "Storyline", "operation": "StartQuest",
                 "string": "GetArchiveCode"},
                {"target": "Storyline", "component": "Storyline", "operation": "FinishQuest",
                 "string": "PowerUp"}]}])
    return [
        group("PowerGallery", [
            floor("PowerGalleryFloor", x0, z0, x1, z1, GALLERY, STEEL, thickness=0.3),
            *pillars, *rails, switch_desk, grid_switch,
            box("PowerGalleryLocker", (31.0, GALLERY + 1.0, 24), (0.8, 2.0, 1.6), "#52708A"),
            prefab("prefabs/weapon_stand.json", "PowerWeaponStand", pos=(29.5, GALLERY, 20)),
            prefab("prefabs/items/BatteryWorld.json", "PowerGalleryBattery1",
                   pos=(31.0, GALLERY + 1.05, 15.0)),
            prefab("prefabs/items/BatteryWorld.json", "PowerGalleryBattery2",
                   pos=(31.0, GALLERY + 1.05, 17.0)),
        ]),
        prefab("prefabs/town/power_ladder.json", "PowerLadder", pos=(x0 - 0.1, 0, ladder_z),
               rot=(0, 90, 0)),
    ]


# --- the characters ------------------------------------------------------------------------

def guard(name, pos, route):
    return prefab("prefabs/ai_guard.json", name, pos=pos, components=[{
        "type": "AI_Controller", "ID": f"Power.{name}", "pathPointsParent": path(route)}])


def characters():
    """Johnny on his round through the west block; his walk to the generator and his stop."""
    johnny = prefab(
        "prefabs/ai_friend_johnny.json", "Johnny", pos=(6.5, 0, 14.0), rot=(0, -90, 0),
        components=[{"type": "AI_Controller", "ID": "Power.Johnny",
                     "pathPointsParent": path("JohnnyRound")}],
        add=[
            {"type": "DialogsHelper", "charName": "JohnnyName",
             "questNameForDialog": "TalkToJohnny", "dialogPopUpNames": JOHNNY_LINES,
             "defaultDialogPopUpNames": ["JohnnyBusy"],
             "questNameForFinishAfterDialog": "TalkToJohnny",
             # PowerUp (and Johnny's walk), then the generator's own quest; and the weapon he
             # speaks of leaves its stand's hologram for real.
             "questStartEvent": [
                 {"target": path("Johnny"), "component": "JohnnyQuestHelper",
                  "operation": "StartQuest"},
                 {"target": "Storyline", "component": "Storyline", "operation": "StartQuest",
                  "string": "RestorePower"},
                 {"target": path("PowerGallery", "PowerWeaponStand"),
                  "component": "GunRotatorController", "operation": "GenerateGun"}],
             "dialogClip": "sounds/dialog_murmur_loop.wav"},
            {"type": "JohnnyQuestHelper", "questName": "PowerUp",
             "questPathParentTransform": path("JohnnyQuestPath"),
             "questNameForRestorePath": "GetArchiveCode",
             "questObjForEnable": path("PowerHallLights"),
             "questDoor": path("JohnnyStop")},
        ])
    # Tagged so that the interaction ray offers Interact on him.
    johnny["tag"] = "InteractiveObject"
    return [
        group("JohnnyRound", [point(f"JohnnyRound{i}", p) for i, p in enumerate(
            [(6.5, 0, 14.0), (3.0, 0, 18.5), (5.0, 0, 27.0), (5.0, 0, 6.0)])]),
        group("JohnnyQuestPath", [point("JohnnyQuestPoint", (20.0, 0, 19.5))]),
        # Where Johnny stops beside the generator: reaching it holds him there.
        trigger("JohnnyStop", (20.0, 1.0, 19.5), (1.6, 2.0, 1.6), []),
        johnny,
    ]


def probes():
    """One indoor probe over the whole inside: the west block, the hall and the gallery. One,
    because the indoor detector lights the town's probes one after another, a few seconds
    each, and every extra probe makes a player who walks in wait longer to count as inside."""
    return [trigger("PowerProbe", (16, HIGH / 2, 16), (31, HIGH - 0.1, 31),
                    [{"type": "TriggerPlayerCheck"}])]


# --- screenshot scenes ---------------------------------------------------------------------

def shot_scene(camera_pos, camera_rot):
    """The station alone with a camera inside it, for a look at the building: a sky, the sun,
    the services its characters and scripts ask for, no player and no HUD."""
    part = build()
    world_pos = [LOT[0] + camera_pos[0], LOT[1] + camera_pos[1], LOT[2] + camera_pos[2]]
    table = [{"name": n, "showLimit": limit, "interval": interval}
             for n, limit, interval in POPUPS]
    return {"objects": [
        {"name": "Environment", "components": [{
            "type": "RenderSettings", "ambientSkyColor": "#8FB4E3",
            "ambientEquatorColor": "#C9D3DC", "ambientGroundColor": "#5E5A55"}]},
        {"name": "Sun", "rotation": [48, -35, 0],
         "components": [{"type": "Light", "color": "#FFF1DC", "intensity": 0.85}]},
        {"name": "UpdateEngine", "components": [{"type": "UpdateEngine"}]},
        {"name": "AIDataAboutPlayer", "components": [{"type": "AIDataAboutPlayer"}]},
        {"name": "Storyline", "components": [{"type": "Storyline", "questList": part.quests}]},
        {"name": "PopUpMassages", "components": [{"type": "PopUpMassages", "popUps": table}]},
        {"name": "ShotCamera", "position": world_pos, "rotation": list(camera_rot),
         "components": [{"type": "Camera", "fieldOfView": 70}]},
    ] + part.objects}


SHOTS = {
    # From the hall's doorway: the turbines either side, the generator ahead, the gallery beyond.
    "TownPowerHallShot": ((10.9, 1.8, 16.0), (6, 90, 0)),
    # From the gallery's south end, looking along it: railing, grid switch, weapon stand.
    "TownPowerGalleryShot": ((27.2, 5.8, 1.4), (14, 12, 0)),
}


def still_scenes():
    """The station's screenshot scenes, by name under data/scenes/test."""
    return {name: shot_scene(pos, rot) for name, (pos, rot) in SHOTS.items()}
