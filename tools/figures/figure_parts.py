"""The shapes a character's figure is built of: plain meshes on pivots.

A humanoid stands on its feet at the object's origin, facing +z. Its body is

    Body                       the whole figure (it falls about its feet)
      LegL, LegR               pivots at the hips
      UpperBody                pivot at the hips: the torso, arms and head lean on it
        ArmL, RightArm         pivots at the shoulders
        Neck                   pivot at the base of the head

so that CharacterFigure turns seven pivots and every mesh follows its limb.
"""


def r6(v):
    return [round(x, 4) for x in v]


def mesh(name, pos, scale, color, shape="Cube", rot=None, emission=None):
    material = {"color": color}
    if emission:
        material["emission"] = emission
    node = {"name": name, "position": r6(pos), "scale": r6(scale),
            "components": [{"type": "MeshRenderer", "mesh": shape, "material": material}]}
    if rot:
        node["rotation"] = r6(rot)
    return node


def pivot(name, pos, children):
    return {"name": name, "position": r6(pos), "children": children}


class Look:
    """What sets one humanoid apart: its proportions and colours, and the extra
    shapes on its hips, its arms and its head (lists of mesh nodes in the
    pivot's own space)."""

    def __init__(self, **kw):
        self.height = 1.0        # scales every length
        self.broad = 1.0         # scales the shoulders and the chest
        self.legs = "#1B2433"
        self.shoes = "#111111"
        self.torso = "#23324A"
        self.sleeves = None      # defaults to the torso's colour
        self.skin = "#D9A87E"
        self.hips = []           # extra shapes on the upper body (belt, badge, coat)
        self.head_extras = []    # on the neck pivot (cap, hair, glasses)
        self.right_hand = []     # on the right arm (a device, a tool)
        self.left_hand = []
        self.__dict__.update(kw)


# Proportions of a figure of height 1.8 m (scaled by Look.height).
HIP_Y = 0.9
LEG_LEN = 0.88
TORSO_H = 0.6
ARM_LEN = 0.58
HEAD_H = 0.3


def humanoid(look):
    h, b = look.height, look.broad
    hip_y, leg_len, torso_h, arm_len = HIP_Y * h, LEG_LEN * h, TORSO_H * h, ARM_LEN * h
    torso_w, torso_d = 0.48 * b, 0.28 * b
    leg_w, leg_x = 0.17 * b, 0.11 * b
    arm_w = 0.12
    shoulder_x = torso_w / 2 + arm_w / 2 + 0.01
    sleeves = look.sleeves or look.torso

    def leg(name, x):
        return pivot(name, (x, hip_y, 0), [
            mesh(name + "Mesh", (0, -leg_len / 2, 0), (leg_w, leg_len, 0.2 * b), look.legs),
            mesh(name.replace("Leg", "Shoe"), (0, -hip_y + 0.04, 0.04),
                 (leg_w + 0.02, 0.08, 0.28), look.shoes),
        ])

    def arm(name, x, sleeve_name, hand_name, extras):
        return pivot(name, (x, torso_h - 0.06, 0), [
            mesh(sleeve_name, (0, -arm_len / 2, 0), (arm_w, arm_len, 0.14), sleeves),
            mesh(hand_name, (0, -arm_len - 0.04, 0), (0.11, 0.12, 0.11), look.skin, "Sphere"),
        ] + extras)

    neck = pivot("Neck", (0, torso_h, 0), [
        mesh("NeckMesh", (0, 0.03, 0), (0.12, 0.08, 0.12), look.skin, "Cylinder"),
        mesh("Head", (0, 0.06 + HEAD_H * h / 2, 0), (0.27, HEAD_H * h, 0.28), look.skin, "Sphere"),
        mesh("Nose", (0, 0.06 + HEAD_H * h * 0.45, 0.14), (0.05, 0.06, 0.05), look.skin),
    ] + look.head_extras)

    upper = pivot("UpperBody", (0, hip_y, 0), [
        mesh("Torso", (0, torso_h / 2, 0), (torso_w, torso_h, torso_d), look.torso),
        arm("ArmL", -shoulder_x, "SleeveL", "HandL", look.left_hand),
        arm("RightArm", shoulder_x, "Sleeve", "HandR", look.right_hand),
        neck,
    ] + look.hips)

    return {"name": "Body", "children": [
        leg("LegL", -leg_x), leg("LegR", leg_x), upper]}


def humanoid_figure(root_name, **kw):
    """The CharacterFigure component of a humanoid, its pivots as paths."""
    body = root_name + "/Body"
    upper = body + "/UpperBody"
    c = {"type": "CharacterFigure", "body": body, "upperBody": upper,
         "head": upper + "/Neck", "armL": upper + "/ArmL", "armR": upper + "/RightArm",
         "legL": body + "/LegL", "legR": body + "/LegR"}
    c.update(kw)
    return c


def syringe_gun(h=1.0):
    """The stun device a human enemy holds out in its right hand at a catch."""
    node = mesh("SyringeGun", (0, -ARM_LEN * h - 0.02, 0.12), (0.06, 0.12, 0.06), "#F2D23D",
                "Cylinder", rot=(90, 0, 0), emission="#604C00")
    node["active"] = False
    return node
