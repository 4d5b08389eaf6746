"""Who looks like what: a silhouette and colours for every kind of character,
told apart at 20 m. Guards are broad in dark navy with caps; the boss is taller
in a charcoal suit with gold; Tobrin wears a white lab coat; passers-by wear
casual colours; friends wear teal; robots are grey boxes with one red eye;
droids are slim and round with an amber eye; drones keep their rotor discs."""

from figure_parts import (ARM_LEN, HEAD_H, Look, humanoid, humanoid_figure, mesh, pivot,
                          syringe_gun)


class Figure:
    def __init__(self, body, component, paths=None, moved=None):
        self.body = body
        self.component = component
        self.paths = paths or (lambda name: {})
        self.moved = moved or {}


def person(look, device=True):
    def body(name):
        if device:
            look.right_hand = look.right_hand + [syringe_gun(look.height)]
        node = humanoid(look)
        if device:
            look.right_hand = look.right_hand[:-1]
        return node

    def paths(name):
        return {"syringeGun": name + "/Body/UpperBody/RightArm/SyringeGun"} if device else {}

    return Figure(body, lambda name: humanoid_figure(name), paths)


def head_top(look):
    return 0.06 + HEAD_H * look.height


# ---- the people ----

def guard_look():
    top = head_top(Look())
    return Look(broad=1.15, legs="#1B2433", torso="#23324A", shoes="#0E0E10",
                hips=[mesh("Belt", (0, 0.03, 0), (0.58, 0.08, 0.34), "#141414"),
                      mesh("Badge", (0.13, 0.44, 0.17), (0.08, 0.1, 0.02), "#E8C547",
                           emission="#3A3000"),
                      mesh("EpauletL", (-0.25, 0.56, 0), (0.16, 0.04, 0.18), "#16202E"),
                      mesh("EpauletR", (0.25, 0.56, 0), (0.16, 0.04, 0.18), "#16202E")],
                head_extras=[mesh("Cap", (0, top - 0.02, 0), (0.31, 0.05, 0.31), "#16202E",
                                  "Cylinder"),
                             mesh("Visor", (0, top - 0.06, 0.16), (0.26, 0.025, 0.13), "#0E141C")])


def boss_look():
    look = Look(height=1.08, broad=1.1, legs="#26262C", torso="#2E2E36", shoes="#120C08",
                skin="#C99A73")
    top = head_top(look)
    look.hips = [mesh("Shirt", (0, 0.42, 0.155), (0.14, 0.3, 0.02), "#F2F2F2"),
                 mesh("Tie", (0, 0.38, 0.168), (0.06, 0.28, 0.02), "#D4AF37", emission="#4A3A00"),
                 mesh("Buckle", (0, 0.03, 0.16), (0.08, 0.05, 0.02), "#D4AF37", emission="#4A3A00"),
                 mesh("Lapel", (0.1, 0.48, 0.158), (0.05, 0.05, 0.02), "#D4AF37", emission="#4A3A00")]
    look.head_extras = [mesh("Hair", (0, top - 0.07, -0.02), (0.29, 0.14, 0.29), "#1E1610", "Sphere")]
    look.left_hand = [mesh("Watch", (0, -ARM_LEN * 1.08 + 0.04, 0), (0.13, 0.04, 0.15), "#D4AF37",
                           emission="#4A3A00")]
    return look


def tobrin_look():
    look = Look(legs="#5B6270", torso="#EEF1F4", sleeves="#E6E9EC", shoes="#4A3322",
                skin="#E2B793")
    top = head_top(look)
    look.hips = [mesh("CoatTail", (0, -0.22, 0), (0.52, 0.46, 0.31), "#E6E9EC"),
                 mesh("Pocket", (-0.12, 0.38, 0.145), (0.1, 0.08, 0.02), "#C9D3DC"),
                 mesh("Pen", (-0.12, 0.44, 0.15), (0.015, 0.08, 0.015), "#2F6FD0")]
    look.head_extras = [mesh("Hair", (0, top - 0.09, -0.03), (0.29, 0.14, 0.29), "#B8B8B8", "Sphere"),
                        mesh("Glasses", (0, top - 0.15, 0.145), (0.22, 0.045, 0.02), "#1C1C1C")]
    look.left_hand = [mesh("Clipboard", (0, -ARM_LEN - 0.04, 0.08), (0.02, 0.26, 0.2), "#8A5A2B")]
    return look


def casual(torso, legs, skin, hair, shoes="#E8E8E8", long_hair=False, beanie=None, extras=()):
    look = Look(legs=legs, torso=torso, skin=skin, shoes=shoes, hips=list(extras))
    top = head_top(look)
    head = []
    if beanie:
        head.append(mesh("Beanie", (0, top - 0.05, 0), (0.29, 0.16, 0.29), beanie, "Sphere"))
    else:
        head.append(mesh("Hair", (0, top - 0.08, -0.02), (0.29, 0.15, 0.29), hair, "Sphere"))
    if long_hair:
        head.append(mesh("HairBack", (0, top - 0.2, -0.12), (0.26, 0.3, 0.06), hair))
    look.head_extras = head
    return look


def neutral_look():
    return casual("#D9822B", "#3B5B8C", "#E0B08A", "#5A3A22")


def neutral_b_look():
    return casual("#5E7D4A", "#A8956B", "#8D5A3B", "#1A1A1A", shoes="#3B2A1E", beanie="#B83A3A",
                  extras=[mesh("Hood", (0, 0.6, -0.12), (0.34, 0.1, 0.1), "#4E6A3D")])


def neutral_c_look():
    return casual("#D46A9A", "#2F2F3A", "#F1C6A5", "#D8B25A", long_hair=True,
                  extras=[mesh("Bag", (0.3, 0.2, 0), (0.08, 0.26, 0.22), "#6B3E26")])


FRIEND = "#14A38B"  # the friends' teal, the colour of their marker's side


def friend_look():
    return casual(FRIEND, "#C9C2B0", "#D9A87E", "#3A2A1A", shoes="#5A4636",
                  extras=[mesh("Zip", (0, 0.3, 0.145), (0.03, 0.56, 0.02), "#E8E8E8")])


def jo_look():
    return casual(FRIEND, "#2C3E50", "#E6BC98", "#8E3B1F", shoes="#222222", long_hair=True,
                  extras=[mesh("Scarf", (0, 0.58, 0), (0.34, 0.08, 0.32), "#F4F1E8"),
                          mesh("ScarfEnd", (0.08, 0.44, 0.15), (0.08, 0.22, 0.03), "#F4F1E8")])


def johnny_look():
    look = Look(legs="#15967E", torso="#15967E", shoes="#3B2A1E", skin="#B07850",
                hips=[mesh("ToolBelt", (0, 0.03, 0), (0.52, 0.09, 0.32), "#6B4423"),
                      mesh("Wrench", (-0.2, -0.06, 0.17), (0.04, 0.16, 0.02), "#C0C6CC"),
                      mesh("BibPocket", (0, 0.36, 0.145), (0.18, 0.14, 0.02), "#117A67")])
    top = head_top(look)
    look.head_extras = [mesh("HardHat", (0, top - 0.04, 0), (0.32, 0.14, 0.32), "#F39C12", "Sphere"),
                        mesh("HatBrim", (0, top - 0.07, 0.03), (0.36, 0.02, 0.38), "#E08E0B",
                             "Cylinder")]
    return look


# ---- the machines ----

def robot_body(name):
    steel, dark = "#8C96A3", "#2E3338"
    legs = [pivot(side, (x, 0.85, 0), [
        mesh(side + "Mesh", (0, -0.4, 0), (0.2, 0.8, 0.24), "#5C6670"),
        mesh(side.replace("Leg", "Foot"), (0, -0.8, 0.04), (0.26, 0.1, 0.34), dark)])
        for side, x in (("LegL", -0.16), ("LegR", 0.16))]

    def arm(side, x):
        return pivot(side, (x, 0.64, 0), [
            mesh(side + "Mesh", (0, -0.3, 0), (0.14, 0.6, 0.16), "#6E7884"),
            mesh(side + "Claw", (0, -0.64, 0.02), (0.17, 0.1, 0.2), dark)])

    neck = pivot("Neck", (0, 0.72, 0), [
        mesh("Head", (0, 0.19, 0), (0.42, 0.3, 0.36), "#A3ADB8"),
        mesh("Eye", (0, 0.2, 0.181), (0.15, 0.012, 0.15), "#FF3030", "Cylinder", rot=(90, 0, 0),
             emission="#B00000"),
        mesh("Antenna", (0.12, 0.42, 0), (0.02, 0.08, 0.02), dark, "Cylinder"),
        mesh("AntennaTip", (0.12, 0.51, 0), (0.05, 0.05, 0.05), "#FF3030", "Sphere",
             emission="#B00000")])
    upper = pivot("UpperBody", (0, 0.85, 0), [
        mesh("Shell", (0, 0.36, 0), (0.64, 0.72, 0.44), steel),
        mesh("ChestPlate", (0, 0.42, 0.225), (0.36, 0.22, 0.02), "#5C6670"),
        mesh("ChestLight", (0.1, 0.46, 0.237), (0.06, 0.06, 0.01), "#FF3030", emission="#B00000"),
        arm("ArmL", -0.4), arm("RightArm", 0.4), neck])
    return {"name": "Body", "children": legs + [upper]}


def droid_body(name):
    shell, dark, amber = "#B8C2CC", "#2F3540", "#FFB020"

    def arm(side, x):
        return pivot(side, (x, 0.5, 0), [
            mesh(side + "Mesh", (0, -0.15, 0), (0.06, 0.15, 0.06), "#8A949E", "Capsule"),
            mesh(side + "Hand", (0, -0.31, 0), (0.08, 0.08, 0.08), dark, "Sphere")])

    neck = pivot("Neck", (0, 0.66, 0), [
        mesh("Head", (0, 0.15, 0), (0.36, 0.3, 0.36), "#E6EAEE", "Sphere"),
        mesh("Eye", (0, 0.16, 0.16), (0.13, 0.13, 0.07), amber, "Sphere", emission="#8A5A00")])
    upper = pivot("UpperBody", (0, 0.3, 0), [
        mesh("Shell", (0, 0.33, 0), (0.34, 0.3, 0.3), shell, "Capsule"),
        mesh("Band", (0, 0.3, 0), (0.36, 0.03, 0.32), amber, "Cylinder", emission="#5A3A00"),
        arm("ArmL", -0.21), arm("RightArm", 0.21), neck])
    return {"name": "Body", "children": [
        mesh("Base", (0, 0.17, 0), (0.34, 0.34, 0.34), dark, "Sphere"),
        mesh("BaseRing", (0, 0.2, 0), (0.3, 0.02, 0.3), amber, "Cylinder"), upper]}


def machine_figure(legs, tilt):
    def component(name):
        body = name + "/Body"
        upper = body + "/UpperBody"
        c = {"type": "CharacterFigure", "body": body, "upperBody": upper, "head": upper + "/Neck",
             "armL": upper + "/ArmL", "armR": upper + "/RightArm"}
        if legs:
            c.update(legL=body + "/LegL", legR=body + "/LegR", maxSwing=30)
        else:
            c.update(tiltPerSpeed=tilt, maxTilt=14, maxSwing=20)
        return c
    return component


ROBOT = Figure(robot_body, machine_figure(True, 0),
               lambda name: {"changebleRenderer": name + "/Body/UpperBody/Shell"})
DROID = Figure(droid_body, machine_figure(False, 6),
               lambda name: {"changebleRenderer": name + "/Body/UpperBody/Shell"},
               moved={"RayEmiter": [0, 1.1, 0.18]})
# Drones keep their rotor discs; the figure only tilts them into their flight.
DRONE = Figure(None, lambda name: {"type": "CharacterFigure", "body": name + "/Body",
                                   "tiltPerSpeed": 4, "maxTilt": 12})

BASES = [
    ("ai_guard.json", person(guard_look())),
    ("ai_boss.json", person(boss_look())),
    ("ai_tobrin.json", person(tobrin_look())),
    ("ai_neutral.json", person(neutral_look())),
    ("ai_friend.json", person(friend_look())),
    ("ai_robot.json", ROBOT),
    ("ai_droid.json", DROID),
    ("ai_drone.json", DRONE),
    ("ai_drone_neutral.json", DRONE),
]

# (file, base file, object name, ID, figure)
VARIANTS = [
    ("ai_neutral_b.json", "ai_neutral.json", "NeutralB", "neutral_b", person(neutral_b_look())),
    ("ai_neutral_c.json", "ai_neutral.json", "NeutralC", "neutral_c", person(neutral_c_look())),
    ("ai_friend_jo.json", "ai_friend.json", "Jo", "jo", person(jo_look())),
    ("ai_friend_johnny.json", "ai_friend.json", "Johnny", "johnny", person(johnny_look())),
]
