"""The cafe on the east side of the street, where Vee meets the secretary from the tower.

The lot runs x 8..22, z 12..28; the street door is in the west wall at z = 20. Inside:
the bar with the barman who sells after a word, tables, the secretary at the quiet
corner table, a closed kitchen door, warm lamps. Outside on the sidewalk in front: the
vending machine and three passers-by, one of whom has something to say.

Everything is placed in the cafe's own frame (the root "Cafe" stands at the lot's min
corner), so x below 0 is the sidewalk side. Its still scene (TownCafeShot) is written by
make_town.py with the town.
"""

from decor import ceiling_fan
from shapes import Part, box, group, node, point, prefab, trigger

ORIGIN = (8, 0, 12)

# The building's shell: the lot's full width, a little in from its short sides.
X0, X1, Z0, Z1 = 0.0, 14.0, 1.0, 15.0
WALL = 0.5
HEIGHT = 3.6
FLOOR_TOP = 0.05
DOOR_Z = 8.0  # world z = 20
DOOR_GAP = 2.6  # the double sliding door's posts fill the gap's edges

BRICK = "#9E4B36"
TRIM = "#EFE3C8"
PLASTER = "#E9DCC3"
PANEL = "#5B3A24"
WOOD_FLOOR = "#7A5234"
GLASS = "#FFD9A0B0"  # warm light behind the glass, half see-through
LAMP = "#FFC46B"
LAMP_GLOW = "#FF9F2E"
WARM_WALL = "#3B2A16"
LAMP_LIT = "#3A2A18"  # what the pendant lamps would throw on the tops under them
WAINSCOT = 1.0  # height of the dark wood facing inside

QUESTS = [
    {"questName": "FindInfo", "singleTimes": True,
     "objectsForHint": ["Cafe/CafeSecretary"]},
]

# Lines show for their interval in seconds; a character's name shows for one second.
POPUPS = [
    ("SecretaryName", 1000, 1),
    ("SecretaryLine1", 1000, 5), ("SecretaryLine2", 1000, 5), ("SecretaryLine3", 1000, 6),
    ("SecretaryLine4", 1000, 6), ("SecretaryLine5", 1000, 5), ("SecretaryAfter", 1000, 5),
    ("BarmanName", 1000, 1), ("BarmanHello", 1000, 4),
    ("PasserByName", 1000, 1), ("PasserByAside", 1000, 5),
]

SECRETARY_LINES = ["SecretaryLine1", "SecretaryLine2", "SecretaryLine3", "SecretaryLine4",
                   "SecretaryLine5"]

BARMAN_GOODS = [
    "Resources/Items/EnergyDrink.json",
    "Resources/Items/FoodPack.json",
    "Resources/Items/Battery.json",
    "Resources/Items/ElectromagneticTrap.json",
]

MURMUR = "sounds/dialog_murmur_loop.wav"


def build():
    children = (shell() + furniture() + bar() + lamps() + fans() + story() + cast()
                + sidewalk())
    root = group("Cafe", children, pos=ORIGIN)
    return Part(objects=[root], quests=QUESTS, popups=POPUPS,
                ai_groups={"streetChars": ["Cafe/CafeStroller", "Cafe/CafeLoiterer",
                                           "Cafe/CafeJogger"]})


# --- the building -----------------------------------------------------------------------

def plain(name, pos, size, color, emission=None, mesh="Cube"):
    """A shape with no collider: trim, panels, things out of reach."""
    material = {"color": color}
    if emission:
        material["emission"] = emission
    return node(name, pos=pos, scale=size,
                components=[{"type": "MeshRenderer", "mesh": mesh, "material": material}])


def cylinder(name, pos, diameter, height, color, collider=True, emission=None):
    """The renderer's cylinder is two units tall, so its box is stretched to match."""
    material = {"color": color}
    if emission:
        material["emission"] = emission
    comps = [{"type": "MeshRenderer", "mesh": "Cylinder", "material": material}]
    if collider:
        comps.append({"type": "BoxCollider", "walkable": False, "size": [1, 2, 1]})
    return node(name, pos=pos, scale=(diameter, height / 2, diameter), components=comps)


def wall(name, axis, lo, hi, at, openings, inside, color=BRICK):
    """A wall along `axis` ("x" or "z") from lo to hi, centred on `at` across it.
    `openings` are (centre, width, bottom, top): a door from the floor, a window with a
    sill. The pieces are solid for the player, the characters and the bullets; `inside`
    (+1 or -1 across the wall) is the side that gets the cafe's facing: dark wood below,
    warm plaster above."""
    face = at + inside * (WALL / 2 + 0.011)

    def block(tag, a, b, y0, y1, across, thick, color, solid):
        mid, length = (a + b) / 2, b - a
        pos = (mid, (y0 + y1) / 2, across) if axis == "x" else (across, (y0 + y1) / 2, mid)
        size = (length, y1 - y0, thick) if axis == "x" else (thick, y1 - y0, length)
        if solid:
            return box(f"{name}{tag}", pos, size, color)
        # The lamps cast no light of their own, so the plaster glows a little.
        glow = WARM_WALL if color == PLASTER else None
        return plain(f"{name}{tag}", pos, size, color, emission=glow)

    def place(a, b, y0, y1, tag):
        out = [block(tag, a, b, y0, y1, at, WALL, color, True)]
        if y0 < WAINSCOT:
            out.append(block(f"{tag}Panel", a, b, y0, min(y1, WAINSCOT), face, 0.02, PANEL, False))
        if y1 > WAINSCOT:
            out.append(block(f"{tag}Plaster", a, b, max(y0, WAINSCOT), y1, face, 0.02, PLASTER,
                             False))
        return out

    pieces, cursor = [], lo
    for i, (c, width, bottom, top) in enumerate(sorted(openings)):
        a, b = c - width / 2, c + width / 2
        if a > cursor:
            pieces += place(cursor, a, 0, HEIGHT, f"Seg{i}")
        if bottom > 0:
            pieces += place(a, b, 0, bottom, f"Sill{i}")
        pieces += place(a, b, top, HEIGHT, f"Lintel{i}")
        cursor = b
    if hi > cursor:
        pieces += place(cursor, hi, 0, HEIGHT, f"Seg{len(openings)}")
    return group(name, pieces)


def pane(name, axis, centre, width, bottom, top, at):
    """Window glass: solid (nobody climbs in), tinted with the warm light inside."""
    h = top - bottom
    if axis == "x":
        return box(name, (centre, bottom + h / 2, at), (width, h, 0.06), GLASS)
    return box(name, (at, bottom + h / 2, centre), (0.06, h, width), GLASS)


WEST_WINDOWS = [(4.0, 3.4, 0.8, 2.7), (12.0, 3.4, 0.8, 2.7)]
SOUTH_WINDOWS = [(5.0, 3.0, 0.9, 2.6)]
NORTH_WINDOWS = [(3.5, 2.4, 0.9, 2.6)]
KITCHEN_Z = 6.2


def shell():
    xw, xe = X0 + WALL / 2, X1 - WALL / 2
    zs, zn = Z0 + WALL / 2, Z1 - WALL / 2
    door = (DOOR_Z, DOOR_GAP, 0, 2.7)
    kitchen = (KITCHEN_Z, 1.1, 0, 2.2)
    ix0, ix1, iz0, iz1 = X0 + WALL, X1 - WALL, Z0 + WALL, Z1 - WALL
    parts = [
        wall("CafeWallWest", "z", Z0, Z1, xw, WEST_WINDOWS + [door], +1),
        wall("CafeWallEast", "z", Z0, Z1, xe, [kitchen], -1),
        wall("CafeWallSouth", "x", X0 + WALL, X1 - WALL, zs, SOUTH_WINDOWS, +1),
        wall("CafeWallNorth", "x", X0 + WALL, X1 - WALL, zn, NORTH_WINDOWS, -1),
    ]
    for i, (c, w, b, t) in enumerate(WEST_WINDOWS):
        parts.append(pane(f"CafeWindowWest{i}", "z", c, w, b, t, xw))
    parts.append(pane("CafeWindowSouth", "x", *SOUTH_WINDOWS[0], zs))
    parts.append(pane("CafeWindowNorth", "x", *NORTH_WINDOWS[0], zn))
    # Floor, ceiling and roof. The roof is what the mini map and the indoor probe see.
    parts += [
        box("CafeFloor", ((ix0 + ix1) / 2, FLOOR_TOP - 0.05, (iz0 + iz1) / 2),
            (ix1 - ix0, 0.1, iz1 - iz0), WOOD_FLOOR, walkable=True, emission="#24160C"),
        box("CafeDoorStep", (-0.3, 0.025, DOOR_Z), (0.6, 0.05, DOOR_GAP), "#8C8478",
            walkable=True),
        plain("CafeCeiling", ((ix0 + ix1) / 2, HEIGHT - 0.03, (iz0 + iz1) / 2),
              (ix1 - ix0, 0.06, iz1 - iz0), "#F2E8D5", emission="#4A3820"),
        box("CafeRoof", ((X0 + X1) / 2, HEIGHT + 0.15, (Z0 + Z1) / 2),
            (X1 - X0 + 0.4, 0.3, Z1 - Z0 + 0.4), "#3B3231"),
        plain("CafeCornice", (X0 - 0.05, HEIGHT - 0.1, (Z0 + Z1) / 2), (0.2, 0.2, Z1 - Z0 + 0.2),
              TRIM),
    ]
    parts += kitchen_door(xe) + facade()
    parts.append(prefab(
        "prefabs/doors/double_sliding_door.json", "CafeDoor", pos=(xw, 0, DOOR_Z), rot=(0, 90, 0),
        components=[{"type": "AutomaticDoorSystem", "ID": "Cafe.Door"}],
        overrides=[{"path": leaf, "components": [
            {"type": "MeshRenderer", "material": {"color": "#CFE3E8A0"}}]}
            for leaf in ("LeafLeft", "LeafRight")]))
    return parts


def kitchen_door(xe):
    """The kitchen is the barman's: its door stays shut (a leaf set into the frame)."""
    x = xe - WALL / 2 - 0.04
    return [group("CafeKitchenDoor", [
        box("Leaf", (xe, 1.1, KITCHEN_Z), (0.12, 2.2, 1.1), "#6E4A2F"),
        plain("Porthole", (x, 1.55, KITCHEN_Z), (0.03, 0.34, 0.34), "#D9EEF2", mesh="Sphere"),
        plain("PushPlate", (x, 1.1, KITCHEN_Z - 0.3), (0.02, 0.3, 0.12), "#C0C6CC"),
        plain("Frame", (x + 0.02, 2.25, KITCHEN_Z), (0.04, 0.1, 1.3), PANEL),
    ])]


def facade():
    """The street face: a sign over the door and a striped awning over each window."""
    out = [
        plain("CafeSignBoard", (-0.12, 3.05, DOOR_Z), (0.1, 0.6, 3.2), "#1F3B3A"),
        plain("CafeSignGlow", (-0.18, 3.05, DOOR_Z), (0.02, 0.36, 2.6), LAMP, emission=LAMP_GLOW),
        plain("CafeSignCup", (-0.2, 3.05, DOOR_Z - 1.0), (0.04, 0.26, 0.26), TRIM, mesh="Sphere"),
    ]
    for i, (c, w, _, top) in enumerate(WEST_WINDOWS):
        stripes = 6
        for s in range(stripes):
            z = c - w / 2 + (s + 0.5) * w / stripes
            out.append(plain(f"CafeAwning{i}Stripe{s}", (-0.45, top + 0.25, z),
                             (0.9, 0.06, w / stripes), "#C0392B" if s % 2 == 0 else TRIM))
    return out


# --- inside ----------------------------------------------------------------------------

TABLES = [  # (name, x, z, chairs as (dx, dz, yaw))
    ("CafeTableWindowSouth", 2.6, 4.2, [(0, -0.8, 0), (0, 0.8, 180)]),
    ("CafeTableMiddle", 5.6, 3.4, [(-0.8, 0, 90), (0.8, 0, 270)]),
    ("CafeTableWindowNorth", 2.6, 11.6, [(0, -0.8, 0), (0, 0.8, 180)]),
    ("CafeTableCorner", 6.6, 12.9, [(-0.8, 0, 90)]),
]
TABLE_TOP = 0.76


def table(name, x, z, chairs):
    parts = [
        cylinder("Top", (0, TABLE_TOP - 0.02, 0), 0.9, 0.04, "#D8CDB8", emission=LAMP_LIT),
        cylinder("Leg", (0, (TABLE_TOP - 0.04) / 2, 0), 0.1, TABLE_TOP - 0.04, "#2E2A28",
                 collider=False),
        cylinder("Foot", (0, 0.02, 0), 0.5, 0.04, "#2E2A28", collider=False),
    ]
    for i, (dx, dz, yaw) in enumerate(chairs):
        parts.append(chair(f"Chair{i}", (dx, 0, dz), yaw))
    return group(name, parts, pos=(x, FLOOR_TOP, z))


def chair(name, pos, yaw):
    return group(name, [
        box("Seat", (0, 0.45, 0), (0.44, 0.05, 0.44), "#8E5B3A"),
        plain("Back", (0, 0.72, -0.2), (0.44, 0.5, 0.04), "#8E5B3A"),
        plain("Post", (0, 0.21, 0), (0.05, 0.42, 0.05), "#2E2A28"),
        plain("Foot", (0, 0.02, 0), (0.36, 0.04, 0.36), "#2E2A28"),
    ], pos=pos, rot=(0, yaw, 0))


def furniture():
    out = [table(*t) for t in TABLES]
    for i, (x, z) in enumerate([(1.0, 2.1), (8.6, 14.0), (1.0, 14.0)]):
        out.append(group(f"CafePlant{i}", [
            cylinder("Pot", (0, 0.25, 0), 0.45, 0.5, "#B5651D"),
            plain("Leaves", (0, 0.85, 0), (0.75, 0.8, 0.75), "#3E7B3A", mesh="Sphere"),
        ], pos=(x, FLOOR_TOP, z)))
    out.append(plain("CafeRug", (4.6, FLOOR_TOP + 0.005, DOOR_Z), (3.0, 0.01, 2.0), "#7B2D26"))
    # Change someone left on the middle table: the first money a player finds in town.
    for i, (dx, dz) in enumerate([(-0.15, -0.1), (0.1, 0.12), (0.18, -0.16)]):
        out.append(money(f"CafeTipMoney{i}", f"cafe-tip-{i}",
                         (5.6 + dx, FLOOR_TOP + TABLE_TOP + 0.02, 3.4 + dz)))
    # More forgotten on the two window tables.
    for side, z in (("North", 11.6), ("South", 4.2)):
        for i, (dx, dz) in enumerate([(-0.12, 0.05), (0.14, -0.08), (0.02, 0.18)]):
            out.append(money(f"CafeWindow{side}Money{i}", f"cafe-window-{side.lower()}-{i}",
                             (2.6 + dx, FLOOR_TOP + TABLE_TOP + 0.02, z + dz)))
    return out


# The town's money, one unit a note, as the shop counts it: enough for everything the
# barman sells (the goods' prices are the item definitions'), with two to spare.
MONEY_PREFAB = "prefabs/items/MoneyWorld.json"


def money(name, ident, pos):
    return prefab(MONEY_PREFAB, name, pos=pos,
                  components=[{"type": "InventoryItemObject", "storylineObject": True,
                               "itemID": ident}])


COUNTER_X = 9.8  # the counter's centre line; the barman works east of it
COUNTER_Z0, COUNTER_Z1 = Z0 + WALL, 11.6


def bar():
    zc, lz = (COUNTER_Z0 + COUNTER_Z1) / 2, COUNTER_Z1 - COUNTER_Z0
    back_x = X1 - WALL - 0.3
    out = [
        box("CafeCounter", (COUNTER_X, 0.55, zc), (0.8, 1.1, lz), PANEL),
        plain("CafeCounterTop", (COUNTER_X, 1.12, zc), (0.9, 0.04, lz + 0.05), "#DAD4C7",
              emission=LAMP_LIT),
        plain("CafeCounterFoot", (COUNTER_X - 0.42, 0.15, zc), (0.04, 0.04, lz), "#B08D57"),
        # The counter turns to the east wall at its north end: the barman's side is closed.
        box("CafeCounterEnd", ((COUNTER_X + 0.4 + X1 - WALL) / 2, 0.55, COUNTER_Z1 - 0.4),
            (X1 - WALL - COUNTER_X - 0.4, 1.1, 0.8), PANEL),
        box("CafeBackCounter", (back_x, 0.45, 4.0), (0.6, 0.9, 3.4), "#4A3020"),
        box("CafeBackCounterNorth", (back_x, 0.45, 9.0), (0.6, 0.9, 3.2), "#4A3020"),
        group("CafeCoffeeMachine", [
            plain("Body", (0, 0.25, 0), (0.45, 0.5, 0.7), "#B8BEC6"),
            plain("Top", (0, 0.52, 0), (0.47, 0.04, 0.72), "#8A3324"),
            plain("Group0", (-0.25, 0.25, -0.15), (0.06, 0.06, 0.06), "#2E2A28"),
            plain("Group1", (-0.25, 0.25, 0.15), (0.06, 0.06, 0.06), "#2E2A28"),
            plain("Light", (-0.23, 0.42, 0), (0.01, 0.04, 0.3), "#7CFF9A", emission="#2ECC71"),
        ], pos=(back_x, 0.9, 9.0)),
        # A tray of change on the guests' side of the counter, by the stools.
        box("CafeChangeTray", (COUNTER_X - 0.25, 1.15, 7.0), (0.24, 0.02, 0.46), "#F4F1E8"),
        plain("CafeMenuBoard", (X1 - WALL - 0.03, 2.45, 4.0), (0.04, 1.0, 2.4), "#2B2B2B"),
    ]
    for i in range(5):
        out.append(money(f"CafeCounterMoney{i}", f"cafe-counter-{i}",
                         (COUNTER_X - 0.25, 1.17, 7.0 + 0.085 * (i - 2))))
    for i in range(4):
        out.append(plain(f"CafeMenuLine{i}", (X1 - WALL - 0.06, 2.75 - i * 0.2, 3.9),
                         (0.01, 0.05, 1.5 - 0.25 * (i % 2)), "#F4F1E8"))
    # Shelves of bottles over the back counters.
    colours = ["#2E86C1", "#C0392B", "#27AE60", "#F1C40F", "#8E44AD", "#E67E22"]
    for s, z0 in enumerate([2.6, 7.6]):
        out.append(plain(f"CafeShelf{s}", (X1 - WALL - 0.15, 1.75, z0 + 1.4), (0.3, 0.04, 2.8),
                         "#6E4A2F"))
        for b in range(7):
            out.append(cylinder(f"CafeBottle{s}_{b}", (X1 - WALL - 0.15, 1.92, z0 + 0.2 + b * 0.4),
                                0.09, 0.3, colours[(b + s) % len(colours)], collider=False))
    for i, z in enumerate([2.8, 4.4, 9.6, 11.0]):
        out.append(group(f"CafeStool{i}", [
            cylinder("Seat", (0, 0.75, 0), 0.38, 0.06, "#8A3324"),
            cylinder("Post", (0, 0.37, 0), 0.06, 0.72, "#B8BEC6"),
        ], pos=(COUNTER_X - 0.85, FLOOR_TOP, z)))
    return out


def lamps():
    """Warm pendant lamps over the tables and the bar; the light is in their glow."""
    spots = [(t[1], t[2]) for t in TABLES] + [(COUNTER_X, 3.6), (COUNTER_X, 7.0), (COUNTER_X, 10.4)]
    out = []
    for i, (x, z) in enumerate(spots):
        out.append(group(f"CafeLamp{i}", [
            plain("Cord", (0, -0.4, 0), (0.02, 0.8, 0.02), "#1A1A1A"),
            plain("Shade", (0, -0.95, 0), (0.42, 0.3, 0.42), "#2F4F4F", mesh="Cone"),
            plain("Bulb", (0, -1.08, 0), (0.26, 0.2, 0.26), LAMP, emission=LAMP_GLOW,
                  mesh="Sphere"),
        ], pos=(x, HEIGHT - 0.06, z)))
    return out


def fans():
    """Two ceiling fans turning slowly over the middle of the room, clear of the lamps."""
    return [ceiling_fan(f"CafeFan{i}", (x, HEIGHT - 0.06, DOOR_Z), blades="#6E4A2F",
                        metal="#2E2A28", speed=speed)
            for i, (x, speed) in enumerate([(3.0, 110), (6.6, -95)])]


def story():
    """The door's quest trigger, the inside's indoor probe, the outline helper over the
    tables, and the cafe's own murmur where the guests sit."""
    ix0, ix1, iz0, iz1 = X0 + WALL, X1 - WALL, Z0 + WALL, Z1 - WALL
    cx, cz = (ix0 + ix1) / 2, (iz0 + iz1) / 2
    return [
        prefab("prefabs/story/quest_trigger.json", "CafeDoorQuestTrigger",
               pos=(1.4, FLOOR_TOP, DOOR_Z), rot=(0, 90, 0),
               components=[
                   {"type": "BoxCollider", "size": [DOOR_GAP, 2.5, 1.0]},
                   {"type": "QuestTriggerHelper", "questNameForStart": "FindInfo",
                    "questNameForFinish": "Arrival"}]),
        trigger("CafeProbe", (cx, 1.8, cz), (ix1 - ix0, 3.5, iz1 - iz0),
                [{"type": "TriggerPlayerCheck"}], layer=2),
        trigger("CafeOutlineHelper", (4.5, 1.0, cz), (8.0, 2.0, iz1 - iz0), [],
                tag="OutlineHelper", layer=2),
        node("CafeAmbience", pos=(5.0, 1.4, cz), components=[{
            "type": "AudioSource", "clip": MURMUR, "loop": True, "playOnAwake": True,
            "spatialBlend": 1, "minDistance": 2, "maxDistance": 11, "volume": 0.25,
            "outputAudioMixerGroup": "mixer.json#Scenery"}]),
    ]


# --- the people ------------------------------------------------------------------------

def neutral(name, pos, yaw, look="ai_neutral", path=None, add=(), children=(), interactive=False):
    comp = {"type": "AI_Controller", "ID": f"Cafe.{name[4:]}"}
    if path:
        comp["pathPointsParent"] = path
    n = prefab(f"prefabs/{look}.json", name, pos=pos, rot=(0, yaw, 0), components=[comp],
               add=list(add) or None, children=list(children) or None)
    if interactive:
        n["tag"] = "InteractiveObject"
    return n


def dialog(char, default, quest=None, lines=(), finish=None, shop=None):
    d = {"type": "DialogsHelper", "charName": char, "defaultDialogPopUpNames": list(default),
         "dialogClip": MURMUR}
    if quest:
        d["questNameForDialog"] = quest
        d["dialogPopUpNames"] = list(lines)
    if finish:
        d["questNameForFinishAfterDialog"] = finish
    if shop:
        d["withShop"] = True
        d["goodsList"] = list(shop)
    return d


def cast():
    secretary_look = [
        plain("SecretaryCoat", (0, 1.02, 0), (0.54, 0.95, 0.34), "#6C3483"),
        plain("SecretaryBadge", (0.12, 1.3, 0.18), (0.07, 0.1, 0.01), "#F4F1E8"),
    ]
    barman_look = [
        plain("BarmanApron", (0, 0.95, 0.17), (0.46, 0.75, 0.03), "#F4F1E8"),
        plain("BarmanBowTie", (0, 1.46, 0.16), (0.14, 0.05, 0.02), "#8A3324"),
    ]
    return [
        neutral("CafeSecretary", (6.6, FLOOR_TOP, 13.75), 180, look="ai_neutral_c", interactive=True,
                children=secretary_look,
                add=[dialog("SecretaryName", ["SecretaryAfter"], quest="FindInfo",
                            lines=SECRETARY_LINES, finish="FindInfo")]),
        neutral("CafeBarman", (11.0, FLOOR_TOP, 7.0), 270, interactive=True,
                children=barman_look,
                add=[dialog("BarmanName", ["BarmanHello"], shop=BARMAN_GOODS)]),
    ]


# The sidewalk (x 3.5..7 in the world, -4.5..-1 here) in front of the cafe, z 10..32.
WALKERS = [  # (name, look, start, path points, says the aside)
    ("CafeStroller", "ai_neutral", (-2.8, 0, -1.0),
     [(-2.8, 0, -1.0), (-2.6, 0, 9.0), (-2.8, 0, 19.0)], False),
    ("CafeLoiterer", "ai_neutral_b", (-1.7, 0, 5.5), [(-1.7, 0, 5.5), (-1.6, 0, 11.2)], True),
    ("CafeJogger", "ai_neutral_c", (-3.9, 0, 16.0), [(-3.9, 0, 1.0), (-3.9, 0, 16.0)], False),
]
# For the characters' optimiser, which puts the street's people to sleep while Vee is inside.
STREET_CHARS = [f"Cafe/{w[0]}" for w in WALKERS]
VENDING = (-1.45, 0, 1.0)  # between the street's bench (z 11) and its tree (z 15)


def sidewalk():
    out = [prefab("prefabs/vending_machine.json", "CafeVendingMachine", pos=VENDING,
                  rot=(0, 90, 0))]
    for name, look, start, points, aside in WALKERS:
        path = f"{name}Path"
        out.append(group(path, [point(f"P{i}", p) for i, p in enumerate(points)]))
        add = [dialog("PasserByName", ["PasserByAside"])] if aside else ()
        out.append(neutral(name, start, 0, look=look, path=f"Cafe/{path}", add=add,
                           interactive=aside))
    return out


# --- the screenshot scene ----------------------------------------------------------------



def shot_scene():
    """The cafe alone with the player standing inside the door, looking at the bar and the
    secretary's corner: the services the characters, the HUD and the lines need."""
    part = build()
    popups = [{"name": n, "showLimit": s, "interval": i} for n, s, i in POPUPS]
    objects = [
        {"name": "Environment", "components": [{
            "type": "RenderSettings", "ambientSkyColor": "#F0B27A",
            "ambientEquatorColor": "#B9A29A", "ambientGroundColor": "#4E4540", "fog": True,
            "fogColor": "#C9A99A", "fogStartDistance": 25, "fogEndDistance": 140}]},
        {"name": "Sun", "rotation": [22, -60, 0],
         "components": [{"type": "Light", "color": "#FFD2A1", "intensity": 0.8}]},
        box("Ground", (0, -0.25, 20), (60, 0.5, 60), "#6F7C66", walkable=True),
        box("Sidewalk", (5.25, 0.01, 20), (3.5, 0.02, 40), "#A7A39B", collider=False),
        {"name": "UpdateEngine", "components": [{"type": "UpdateEngine"}]},
        {"name": "StartPoint", "components": [{"type": "StartPoint"}]},
        {"name": "GameStart", "components": [{"type": "PlayerControlAtStart"}]},
        {"name": "AIDataAboutPlayer", "components": [
            {"type": "AIDataAboutPlayer", "playerRespawnPoint": "RespawnPoint"}]},
        point("RespawnPoint", (5, 0, 20)),
        {"name": "PopUpMassages", "components": [{"type": "PopUpMassages", "popUps": popups}]},
        prefab("prefabs/player.json", "Player", pos=(14.0, FLOOR_TOP, 18.0), rot=(0, 42, 0)),
        prefab("prefabs/player_hud.json", "PlayerHUD"),
        {"name": "Interaction", "components": [
            {"type": "FirstPersonRaycaster", "rayLength": 2.5, "layerMask": -261},
            {"type": "PlayerInteractions"}]},
        prefab("prefabs/hud.json", "HUD"),
    ] + part.objects
    return {"objects": objects}


def still_scenes():
    """The cafe's screenshot scenes, by name under data/scenes/test."""
    return {"TownCafeShot": shot_scene()}
