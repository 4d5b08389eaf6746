"""Two still scenes to judge the figures by eye: every kind of character in a
row seen from 20 m (test/CharacterLineup), and the poses of the states that
matter to the player seen from nearer (test/CharacterPoses). The characters'
minds are switched off: each stands where it is put, in the pose it is given."""

KINDS = [  # (prefab, name)
    ("ai_guard.json", "LineGuard"), ("ai_boss.json", "LineBoss"),
    ("ai_tobrin.json", "LineTobrin"), ("ai_robot.json", "LineRobot"),
    ("ai_droid.json", "LineDroid"), ("ai_drone.json", "LineDrone"),
    ("ai_drone_neutral.json", "LineNeutralDrone"), ("ai_neutral.json", "LineNeutral"),
    ("ai_neutral_b.json", "LineNeutralB"), ("ai_neutral_c.json", "LineNeutralC"),
    ("ai_friend.json", "LineFriend"), ("ai_friend_jo.json", "LineJo"),
    ("ai_friend_johnny.json", "LineJohnny"),
]

POSES = [  # (prefab, name, held state, turn about y)
    ("ai_guard.json", "PoseWait", "Wait", 0), ("ai_guard.json", "PoseSeek", "Seek", 0),
    ("ai_guard.json", "PosePursuit", "Pursuit", -90), ("ai_guard.json", "PoseCatch", "Catch", -90),
    ("ai_guard.json", "PoseStunned", "Busy", -90), ("ai_friend_jo.json", "PoseTalk", "Talk", -30),
    ("ai_robot.json", "PoseRobotStunned", "Busy", 0),
]

DRONES = ("ai_drone.json", "ai_drone_neutral.json")


def environment():
    return [
        {"name": "Environment", "components": [{
            "type": "RenderSettings", "ambientSkyColor": "#9FB6D6",
            "ambientEquatorColor": "#C2C8CC", "ambientGroundColor": "#5E5A55", "fog": False}]},
        {"name": "Sun", "rotation": [40, 30, 0],
         "components": [{"type": "Light", "color": "#FFF1DC", "intensity": 0.8}]},
        {"name": "Ground", "position": [0, -0.25, 10], "scale": [80, 0.5, 60],
         "components": [{"type": "MeshRenderer", "mesh": "Cube",
                         "material": {"color": "#7D8577"}},
                        {"type": "BoxCollider", "walkable": True}]},
        {"name": "Backdrop", "position": [0, 4, 16], "scale": [80, 8, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "Cube",
                         "material": {"color": "#B9B2A6"}}]},
    ]


def camera(pos, rot):
    return {"name": "Camera", "tag": "MainCamera", "position": pos, "rotation": rot,
            "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1,
                            "farClipPlane": 200}]}


def still(prefab, name, pos, turn=0, held=None):
    """A prefab placed with its mind off; a drone keeps its height."""
    figure = {"type": "CharacterFigure"}
    if held:
        figure["heldState"] = held
    ctl = "DronesController" if prefab in DRONES else "AI_Controller"
    comps = [{"type": ctl, "enabled": False, "ID": name}, figure]
    if prefab in DRONES:
        comps.append({"type": "Rigidbody", "isKinematic": True, "useGravity": False})
        pos = [pos[0], 2.07, pos[2]]
    return {"prefab": "prefabs/" + prefab, "name": name, "position": pos,
            "rotation": [0, 180 + turn, 0], "components": comps}


def lineup():
    step = 1.5
    x0 = -step * (len(KINDS) - 1) / 2
    objects = environment() + [camera([0, 1.7, -10], [2, 0, 0])]
    objects += [still(p, n, [round(x0 + i * step, 3), 0, 10]) for i, (p, n) in enumerate(KINDS)]
    return {"objects": objects}


def poses():
    step = 2.3
    x0 = -step * (len(POSES) - 1) / 2
    objects = environment() + [camera([0, 2.6, -4], [7, 0, 0])]
    objects += [still(p, n, [round(x0 + i * step, 3), 0, 10], turn, held)
                for i, (p, n, held, turn) in enumerate(POSES)]
    return {"objects": objects}


SCENES = {"test/CharacterLineup.json": lineup, "test/CharacterPoses.json": poses}
