"""The street of Hushtown at dusk: the ground, the road with its two lanes and their
traffic, the sidewalks with lamps, trees, benches and a bus shelter, the backdrop
blocks between and behind the four buildings, the two closed ends, the intro's cars,
the respawn point, the indoor detector at every street door and the health box.

The street runs along +z; the road is x in [-3.5, 3.5] with the northbound lane at
x = +1.75 and the southbound one at x = -1.75; the sidewalks are x in [3.5, 7] and
[-7, -3.5]. The buildings' lots (their modules own them) stay clear.
"""

from shapes import Part, box, group, node, point, prefab, trigger, vec, wall_x, wall_z

QUESTS = [
    {"questName": "Arrival", "singleTimes": True},
]

POPUPS = [
    ("HelloVee", 1, 4), ("Secretary", 1, 4), ("MainTask", 1, 4), ("MainTask_1", 1, 5),
]

Z_SOUTH, Z_NORTH = -70.0, 190.0
ROAD_HALF = 3.5
WALK_OUTER = 7.0
LANE = 1.75

# The street doors of the buildings: (place, x of the wall's street face, z of the door).
DOORS = [("Kiosk", -8.0, 5.0), ("Cafe", 8.0, 20.0), ("Office", -8.0, 51.0),
         ("PowerStation", 8.0, 92.0), ("Tower", -8.0, 135.0)]

# The street's own little shop, across from the start: the one room the street has.
KIOSK = (-14.0, 1.0, -8.0, 9.0)

# The lots the buildings stand on: (x0, z0, x1, z1). Nothing of the street goes there.
LOTS = [(8, 12, 22, 28), (-36, 36, -8, 66), (8, 76, 40, 108), (-38, 118, -8, 152),
        (KIOSK[0], KIOSK[1], KIOSK[2], KIOSK[3])]

# The bay on the east kerb where the intro's car parks, out of the northbound lane.
BAY_Z0, BAY_Z1, BAY_X1 = -4.5, 2.5, 5.6
PARKED = (4.5, 0.0, -1.0)
START = (5.0, 0.0, 4.5)
SHELTER_Z = -14.0
RESPAWN = (5.0, 0.0, 62.0)

ASPHALT = "#2F3238"
PAVING = "#8A8A86"
KERB = "#B3AFA6"
GRASS = "#4E5B45"
LINE = "#E8D27A"
LAMP_GLOW = "#FFC866"

# Dusk: a deep blue sky overhead going warm at the horizon, the sun low in the west.
ENVIRONMENT = {
    "name": "Environment",
    "components": [{"type": "RenderSettings",
                    "ambientSkyColor": "#38457A",
                    "ambientEquatorColor": "#E39A6B",
                    "ambientGroundColor": "#3B3632",
                    "ambientIntensity": 1.1,
                    "fog": True,
                    "fogColor": "#B98C86",
                    "fogStartDistance": 35,
                    "fogEndDistance": 190}],
}
SUN = {"name": "Sun", "rotation": [14, 62, 0],
       "components": [{"type": "Light", "color": "#FFB27A", "intensity": 0.9}]}


def build():
    objects = [ENVIRONMENT, SUN, ground(), road(), sidewalks(), street_furniture(), bus_shelter(),
               health_box(), kiosk(), backdrops(), street_ends(), traffic()]
    objects += intro()
    objects += [point("PlayerRespawnPoint", RESPAWN), indoor_detector()]
    return Part(objects=objects, quests=QUESTS, popups=POPUPS)


def ground():
    return box("Ground", (0, -0.25, (Z_SOUTH + Z_NORTH) / 2), (120, 0.5, Z_NORTH - Z_SOUTH), GRASS,
               walkable=True)


def road():
    length = Z_NORTH - Z_SOUTH
    mid = (Z_SOUTH + Z_NORTH) / 2
    parts = [box("Asphalt", (0, 0.005, mid), (2 * ROAD_HALF, 0.01, length), ASPHALT, collider=False)]
    # A double centre line between the lanes, and a dashed edge line along each lane.
    for i, x in enumerate((-0.09, 0.09)):
        parts.append(box(f"CentreLine{i}", (x, 0.012, mid), (0.1, 0.006, length), LINE,
                         collider=False))
    # Zebra crossings between the places, where a walker crosses to the other side.
    for k, z in enumerate((8.0, 70.0, 114.0)):
        for s in range(6):
            x = -2.75 + s * 1.1
            parts.append(box(f"Zebra{k}Stripe{s}", (x, 0.013, z), (0.55, 0.006, 3.0), "#E6E3DA",
                             collider=False))
    return group("Road", parts)


def sidewalks():
    parts = []
    mid = (Z_SOUTH + Z_NORTH) / 2
    length = Z_NORTH - Z_SOUTH
    width = WALK_OUTER - ROAD_HALF
    # West: one strip with its kerb.
    parts.append(box("WestWalk", (-(ROAD_HALF + width / 2), 0.02, mid), (width, 0.04, length),
                     PAVING, collider=False))
    parts.append(box("WestKerb", (-(ROAD_HALF + 0.1), 0.06, mid), (0.2, 0.12, length), KERB,
                     collider=False))
    # East: broken by the parking bay, narrower beside it.
    for name, z0, z1 in (("EastWalkSouth", Z_SOUTH, BAY_Z0), ("EastWalkNorth", BAY_Z1, Z_NORTH)):
        parts.append(box(name, (ROAD_HALF + width / 2, 0.02, (z0 + z1) / 2), (width, 0.04, z1 - z0),
                         PAVING, collider=False))
        parts.append(box(name.replace("Walk", "Kerb"), (ROAD_HALF + 0.1, 0.06, (z0 + z1) / 2),
                         (0.2, 0.12, z1 - z0), KERB, collider=False))
    narrow = WALK_OUTER - BAY_X1
    parts.append(box("EastWalkByBay", (BAY_X1 + narrow / 2, 0.02, (BAY_Z0 + BAY_Z1) / 2),
                     (narrow, 0.04, BAY_Z1 - BAY_Z0), PAVING, collider=False))
    parts.append(box("ParkingBay", ((ROAD_HALF + BAY_X1) / 2, 0.008, (BAY_Z0 + BAY_Z1) / 2),
                     (BAY_X1 - ROAD_HALF, 0.016, BAY_Z1 - BAY_Z0), "#3A3D44", collider=False))
    parts.append(box("BayKerb", (BAY_X1 + 0.1, 0.06, (BAY_Z0 + BAY_Z1) / 2),
                     (0.2, 0.12, BAY_Z1 - BAY_Z0), KERB, collider=False))
    # A paved walk from the sidewalk up to every street door.
    for place, x, z in DOORS:
        sign = 1 if x > 0 else -1
        parts.append(box(f"{place}DoorWalk", (sign * (WALK_OUTER + x * sign) / 2, 0.021, z),
                         (abs(x) - WALK_OUTER, 0.042, 3.0), "#9B978E", collider=False))
    return group("Sidewalks", parts)


def _clear_of_doors(x, z, margin=3.5):
    """True when a thing at (x, z) on a sidewalk keeps the walk to every door free."""
    for _, dx, dz in DOORS:
        if (x > 0) == (dx > 0) and abs(z - dz) < margin:
            return False
    if x < 0 and abs(z - SHELTER_Z) < 3.5:
        return False
    return not (x > 0 and BAY_Z0 - 2 < z < BAY_Z1 + 3)


def street_furniture():
    items = []
    # Lamps every 20 m on both sides, their heads over the road.
    for i, z in enumerate(range(-55, 186, 20)):
        for side, x, yaw in (("E", 6.4, 90), ("W", -6.4, -90)):
            if _clear_of_doors(x, z, 2.5):
                items.append(prefab("prefabs/town/street_lamp.json", f"Lamp{side}{i}",
                                    pos=(x, 0, z), rot=(0, yaw, 0)))
    # Trees between the lamps.
    for i, z in enumerate(range(-45, 186, 20)):
        for side, x in (("E", 6.5), ("W", -6.5)):
            if _clear_of_doors(x, z):
                items.append(prefab("prefabs/town/street_tree.json", f"Tree{side}{i}",
                                    pos=(x, 0, z)))
    # Benches facing the road.
    for i, (x, z) in enumerate(((6.6, 11.0), (6.6, 58.0), (-6.6, 78.0), (6.6, 128.0),
                                (-6.6, 30.0))):
        yaw = -90 if x > 0 else 90
        items.append(prefab("prefabs/town/street_bench.json", f"Bench{i}", pos=(x, 0, z),
                            rot=(0, yaw, 0)))
    return group("StreetFurniture", items)


def bus_shelter():
    """A glassless shelter on the west sidewalk, across from the start."""
    frame, glass = "#4B5563", "#7FA7B8"
    parts = [
        box("BackPanel", (-6.85, 1.25, 0), (0.1, 2.1, 4.0), glass),
        box("Roof", (-6.1, 2.42, 0), (1.7, 0.12, 4.4), frame),
        box("PostN", (-5.35, 1.2, 2.1), (0.1, 2.4, 0.1), frame),
        box("PostS", (-5.35, 1.2, -2.1), (0.1, 2.4, 0.1), frame),
        box("SideN", (-6.1, 1.25, 2.15), (1.4, 2.1, 0.06), glass),
        box("Sign", (-5.35, 2.75, 2.3), (0.5, 0.5, 0.06), "#2F6FB0", collider=False),
        box("Timetable", (-6.78, 1.5, -1.0), (0.04, 0.9, 0.6), "#F1EBD8", collider=False),
        prefab("prefabs/town/street_bench.json", "ShelterBench", pos=(-6.45, 0, 0.3),
               rot=(0, 90, 0)),
    ]
    return group("BusShelter", parts, pos=(0, 0, SHELTER_Z))


def health_box():
    """The stamina box, on the east sidewalk a few steps up from the start."""
    return {
        "name": "HealthBox", "tag": "InteractiveObject",
        "position": vec((6.4, 0.25, 13.0)), "scale": [0.7, 0.5, 0.45],
        "components": [
            {"type": "MeshRenderer", "mesh": "Cube", "material": {"color": "#D94B4B"}},
            {"type": "BoxCollider", "walkable": False},
            # The outline volume: an outline helper on the sidewalk near the box lights it.
            {"type": "BoxCollider", "isTrigger": True, "size": [7, 4, 9]},
            {"type": "Outline", "color": "#6BF28A", "width": 3},
            {"type": "StaminaRestorHealthBox", "restoreValue": 100,
             "restoreSound": "sounds/stamina_restore.wav"}],
        "children": [
            box("Cross", (0, 0.51, 0), (0.5, 0.04, 0.14), "#FFFFFF", collider=False),
            box("Cross2", (0, 0.51, 0), (0.14, 0.04, 0.5), "#FFFFFF", collider=False)],
    }


def kiosk():
    """A corner shop with its door on the sidewalk, shut for the night: a counter, shelves,
    a lit sign over the door, and a probe over its one room for the indoor detector."""
    x0, z0, x1, z1 = KIOSK
    w, d, h, t = x1 - x0, z1 - z0, 3.2, 0.5
    wall = "#C8B89A"
    door_z = 5.0 - z0
    parts = [
        wall_z("KioskFront", 0, d, w - t / 2, h, wall, thickness=t, openings=[(door_z, 2.4, 2.5)]),
        wall_z("KioskBack", 0, d, t / 2, h, wall, thickness=t),
        wall_x("KioskSouth", 0, w, t / 2, h, wall, thickness=t),
        wall_x("KioskNorth", 0, w, d - t / 2, h, wall, thickness=t),
        box("KioskRoof", (w / 2, h + 0.15, d / 2), (w + 0.4, 0.3, d + 0.4), "#4A4E57"),
        box("KioskFloor", (w / 2, 0.01, d / 2), (w - 2 * t, 0.02, d - 2 * t), "#A79C8A",
            collider=False),
        box("KioskCounter", (1.6, 0.5, d / 2 + 1.2), (0.7, 1.0, 2.6), "#7A5638"),
        box("KioskShelfS", (w / 2, 0.9, t + 0.25), (3.0, 1.8, 0.4), "#5E6B7A"),
        box("KioskShelfN", (w / 2, 0.9, d - t - 0.25), (3.0, 1.8, 0.4), "#5E6B7A"),
        box("KioskSign", (w + 0.06, 2.9, door_z), (0.1, 0.5, 2.6), "#F2A541", collider=False,
            emission="#D9822B"),
        prefab("prefabs/town/decor_flip_sign.json", "KioskOpenSign", pos=(w + 0.05, 2.3, door_z + 1.6),
               rot=(0, 90, 0)),
        trigger("KioskProbe", (w / 2, h / 2, d / 2), (w - 2 * t, h - 0.2, d - 2 * t),
                [{"type": "TriggerPlayerCheck"}]),
    ]
    return group("Kiosk", parts, pos=(x0, 0, z0))


BLOCK_COLOURS = ["#B5654A", "#6F7FA6", "#C9A36A", "#7D9B85", "#9A6E8F", "#A8845F", "#5F8A91",
                 "#C27C5A"]


def _overlaps_lot(x0, z0, x1, z1):
    return any(x0 < b[2] and b[0] < x1 and z0 < b[3] and b[1] < z1 for b in LOTS)


def backdrop(name, x0, z0, x1, z1, height, colour, face):
    """A closed block with lit and dark window bands on its `face` ("E" or "W") side."""
    assert not _overlaps_lot(x0, z0, x1, z1), name
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    parts = [box("Body", (cx, height / 2, cz), (x1 - x0, height, z1 - z0), colour),
             box("Cornice", (cx, height + 0.15, cz), (x1 - x0 + 0.3, 0.3, z1 - z0 + 0.3),
                 "#3C3A3F", collider=False)]
    fx = x0 - 0.04 if face == "E" else x1 + 0.04
    floors = int((height - 1) // 3.2)
    for f in range(floors):
        lit = (hash_of(name) + f) % 3 != 0
        parts.append(box(f"Windows{f}", (fx, 1.7 + f * 3.2, cz), (0.08, 1.1, (z1 - z0) - 1.6),
                         "#F4C77A" if lit else "#2C3A4E", collider=False,
                         emission="#C98A3A" if lit else None))
    parts.append(box("Door", (fx, 1.1, cz), (0.1, 2.2, 1.4), "#3A2E28", collider=False))
    return group(name, parts)


def hash_of(text):
    return sum(ord(c) * (i + 1) for i, c in enumerate(text))


def backdrops():
    """The blocks nobody enters: the street fronts between the lots and a far row behind."""
    blocks = []
    east = [(-66, -48), (-44, -26), (-22, -8), (-2, 10), (31, 50), (53, 73), (111, 130),
            (133, 152), (155, 172), (175, 186)]
    west = [(-66, -48), (-44, -26), (-22, -6), (11, 17), (19, 34), (69, 90), (93, 115),
            (155, 172), (175, 186)]
    for i, (z0, z1) in enumerate(east):
        h = 7 + (i * 5) % 9
        blocks.append(backdrop(f"BackdropE{i}", 9, z0, 21, z1, h, BLOCK_COLOURS[i % 8], "E"))
    for i, (z0, z1) in enumerate(west):
        h = 8 + (i * 7) % 10
        blocks.append(backdrop(f"BackdropW{i}", -21, z0, -9, z1, h,
                               BLOCK_COLOURS[(i + 3) % 8], "W"))
    # The far row, taller, so the skyline is closed whichever way the player looks.
    for i, z in enumerate(range(-62, 190, 28)):
        h = 14 + (i * 9) % 12
        blocks.append(box(f"FarE{i}", (50, h / 2, z + 12), (12, h, 24), BLOCK_COLOURS[(i + 5) % 8]))
        blocks.append(box(f"FarW{i}", (-50, h / 2, z + 12), (12, h, 24), BLOCK_COLOURS[(i + 1) % 8]))
    # The rim of the town: the ground ends in walls nobody climbs.
    blocks += [box("RimEast", (60.5, 8, 60), (1, 16, 262), "#3E3B44"),
               box("RimWest", (-60.5, 8, 60), (1, 16, 262), "#3E3B44"),
               box("RimSouth", (0, 8, Z_SOUTH - 0.5), (122, 16, 1), "#3E3B44"),
               box("RimNorth", (0, 8, Z_NORTH + 0.5), (122, 16, 1), "#3E3B44")]
    return group("Backdrops", blocks)


def _gate(name, z, facing):
    """An end of the street: the road runs on into the dark under a bridge block, and a
    closed striped barrier with an invisible stop keeps the player on this side."""
    depth = 6
    zc = z + facing * depth / 2  # the block stands beyond z, away from the town
    parts = [
        box("BridgeLeft", (-32, 5, zc), (56, 10, depth), "#4A4650"),
        box("BridgeRight", (32, 5, zc), (56, 10, depth), "#4A4650"),
        box("BridgeOver", (0, 7.25, zc), (8, 5.5, depth), "#4A4650"),
        box("TunnelDark", (0, 2.25, zc + facing * (depth / 2 - 0.2)), (7.6, 4.5, 0.2), "#0C0D10",
            collider=False),
        box("Barrier", (0, 1.0, z - facing * 0.6), (7.2, 0.25, 0.12), "#D8D2C4"),
        box("BarrierPostL", (-3.7, 0.6, z - facing * 0.6), (0.2, 1.2, 0.2), "#B23A2E"),
        box("BarrierPostR", (3.7, 0.6, z - facing * 0.6), (0.2, 1.2, 0.2), "#B23A2E"),
        node("Stop", pos=(0, 2.5, z), components=[
            {"type": "BoxCollider", "walkable": False, "size": [8, 5, 0.4]}]),
    ]
    # Warning lamps blinking on the bridge's edge over the road.
    for side, x in (("L", -4.6), ("R", 4.6)):
        parts.append(prefab("prefabs/town/decor_beacon.json", f"{name}Beacon{side}",
                            pos=(x, 10, z + facing * 0.4)))
    for s in range(5):
        parts.append(box(f"BarrierStripe{s}", (-2.9 + s * 1.45, 1.0, z - facing * 0.67),
                         (0.6, 0.26, 0.02), "#C23B2E", collider=False))
    return group(name, parts)


def street_ends():
    return group("StreetEnds", [_gate("SouthEnd", -63.0, -1), _gate("NorthEnd", 184.0, 1)])


def traffic():
    """One generator per lane, inside the tunnel mouths at the ends of the street. A
    generator's box is only 0.4 m across the lane: the widest vehicle then keeps half a
    metre off the kerb."""
    templates = ["prefabs/traffic/car.json", "prefabs/traffic/van.json",
                 "prefabs/traffic/truck.json"]

    def lane(name, x, z, yaw):
        return node(name, pos=(x, 0.01, z), rot=(0, yaw, 0), components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [0.4, 0.02, 0.6]},
            {"type": "AITransportGenerator", "templates": templates, "interval": 9, "speed": 10,
             "lifeTime": 26}])

    return group("Traffic", [lane("LaneNorthbound", LANE, -67.0, 0),
                             lane("LaneSouthbound", -LANE, 187.0, 180)])


def _car_shell(colour):
    """The intro car: a body, an open cabin (a roof on four pillars, so the camera inside
    sees out), the dashboard and four wheels."""
    dark = "#1A1A1A"
    cabin = "#2E3A46"
    return [
        box("Body", (0, 0.55, 0), (1.8, 0.7, 4.2), colour, collider=False),
        box("Roof", (0, 1.62, -0.3), (1.6, 0.08, 2.0), colour, collider=False),
        box("PillarFL", (-0.8, 1.26, 0.75), (0.06, 0.66, 0.06), cabin, collider=False),
        box("PillarFR", (0.8, 1.26, 0.75), (0.06, 0.66, 0.06), cabin, collider=False),
        box("PillarBL", (-0.76, 1.26, -1.26), (0.08, 0.66, 0.08), cabin, collider=False),
        box("PillarBR", (0.76, 1.26, -1.26), (0.08, 0.66, 0.08), cabin, collider=False),
        box("RearWindow", (0, 1.26, -1.28), (1.5, 0.6, 0.04), cabin, collider=False),
        box("Dashboard", (0, 0.94, 0.8), (1.6, 0.08, 0.24), "#22262C", collider=False),
        box("HeadlightL", (-0.6, 0.65, 2.11), (0.35, 0.14, 0.02), "#FFF1C9", collider=False,
            emission="#FFE6A0"),
        box("HeadlightR", (0.6, 0.65, 2.11), (0.35, 0.14, 0.02), "#FFF1C9", collider=False,
            emission="#FFE6A0"),
    ] + [
        box(f"Wheel{n}", (x, 0.3, z), (0.25, 0.6, 0.6), dark, collider=False)
        for n, x, z in (("FL", -0.9, 1.3), ("FR", 0.9, 1.3), ("BL", -0.9, -1.3),
                        ("BR", 0.9, -1.3))
    ]


def _jo_at_the_wheel():
    """Jo in the driver's seat (the car's left), hands on the wheel, turned a little to Vee."""
    return {
        "name": "JoIntro", "active": False, "position": [-0.42, 0.5, 0.0],
        "rotation": [0, 8, 0],
        "children": [
            box("Torso", (0, 0.45, 0), (0.44, 0.5, 0.26), "#C0392B", collider=False),
            box("Head", (0, 0.85, 0.02), (0.22, 0.26, 0.22), "#E8C4A0", collider=False),
            box("Hair", (0, 0.97, -0.03), (0.24, 0.07, 0.25), "#3B2A22", collider=False),
            box("ArmL", (-0.19, 0.52, 0.24), (0.09, 0.09, 0.42), "#C0392B", collider=False),
            box("ArmR", (0.19, 0.52, 0.24), (0.09, 0.09, 0.42), "#C0392B", collider=False),
            box("Wheel", (0, 0.52, 0.47), (0.34, 0.34, 0.04), "#15171A", collider=False),
        ],
    }


def intro():
    colour = "#3D7CC9"
    engine = {"type": "AudioSource", "clip": "sounds/vehicle_engine_loop.wav", "loop": True,
              "playOnAwake": True, "spatialBlend": 0, "volume": 0.5,
              "outputAudioMixerGroup": "mixer.json#Scenery"}
    player_car = {
        "name": "PlayerCar", "position": [2.5, 0, -45], "active": False,
        "components": [engine, {"type": "TimelinePlayer",
                                "playableAsset": "timelines/story/intro.json",
                                "playOnAwake": True}],
        "children": _car_shell(colour) + [
            _jo_at_the_wheel(),
            # Vee in the passenger seat: the intro is seen through her eyes.
            {"name": "IntroCamera", "position": [0.5, 1.34, -0.12],
             "components": [{"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.05}]},
        ],
    }
    parked = {
        "name": "ParkedCar", "position": vec(PARKED),
        "components": [{"type": "BoxCollider", "center": [0, 0.8, 0], "size": [1.8, 1.6, 4.2]}],
        "children": _car_shell(colour),
    }
    return [player_car, parked]


def indoor_detector():
    """One trigger volume across every street door: the player's body leaving one of them
    may have gone in or out, and the detector asks the buildings' probes."""
    volumes = []
    for _, x, z in DOORS:
        volumes.append({"type": "BoxCollider", "isTrigger": True, "center": vec((x, 1.2, z)),
                        "size": [3.2, 2.4, 3.0]})
    return {"name": "IndoorDetector",
            "components": volumes + [{"type": "TriggerReactionController"}]}
