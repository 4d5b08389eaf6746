"""Small builders for the scene nodes the town is made of.

Every function returns a plain dict in the scene format the engine reads
(see src/engine/data/object_builder.h); positions are local to the parent.
"""

import json


def _num(v):
    """Rounds floats so that the generated file does not churn on 0.1 + 0.2."""
    if isinstance(v, float):
        r = round(v, 4)
        return int(r) if r == int(r) else r
    return v


def vec(v):
    return [_num(x) for x in v]


def node(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None,
         layer=None, active=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = vec(pos)
    if rot is not None:
        n["rotation"] = vec(rot)
    if scale is not None:
        n["scale"] = vec(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def group(name, children, pos=None, rot=None, **kw):
    return node(name, pos=pos, rot=rot, children=children, **kw)


def point(name, pos, rot=None, **kw):
    """An empty object: a respawn point, a path point, a cut-scene mark."""
    return node(name, pos=pos, rot=rot, **kw)


def renderer(color, mesh="Cube", emission=None):
    material = {"color": color}
    if emission is not None:
        material["emission"] = emission
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def box(name, pos, size, color, collider=True, walkable=False, mesh="Cube", rot=None,
        components=None, emission=None, **kw):
    """A coloured block; solid unless collider=False. `walkable` lets the navigation mesh
    and the player stand on its top; `emission` makes it glow (a lamp, a lit window)."""
    comps = [renderer(color, mesh, emission)]
    if collider:
        comps.append({"type": "BoxCollider", "walkable": walkable})
    comps += components or []
    return node(name, pos=pos, rot=rot, scale=size, components=comps, **kw)


def trigger(name, pos, size, components, **kw):
    """An invisible trigger volume carrying the given components."""
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": vec(size)}] + components
    return node(name, pos=pos, components=comps, **kw)


def prefab(path, name, pos=None, rot=None, components=None, add=None, overrides=None,
           children=None, active=None, scale=None):
    """An instance of a prefab file under data/ (say "prefabs/ai_guard.json")."""
    n = {"prefab": path, "name": name}
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = vec(pos)
    if rot is not None:
        n["rotation"] = vec(rot)
    if scale is not None:
        n["scale"] = vec(scale)
    if components:
        n["components"] = components
    if add:
        n["addComponents"] = add
    if overrides:
        n["overrides"] = overrides
    if children:
        n["children"] = children
    return n


def wall_x(name, x0, x1, z, height, color, thickness=0.3, y=0.0, openings=()):
    """A wall along x from x0 to x1 at depth z, standing on y. `openings` are
    (centre x, width, height) gaps from the floor up: doorways and windows
    with a lintel above them when they are lower than the wall."""
    return _wall(name, x0, x1, height, color, thickness, y, openings,
                 lambda a, b, y0, y1: ((a + b) / 2, (y0 + y1) / 2, z),
                 lambda a, b, y0, y1: (b - a, y1 - y0, thickness))


def wall_z(name, z0, z1, x, height, color, thickness=0.3, y=0.0, openings=()):
    """A wall along z from z0 to z1 at x; openings are (centre z, width, height)."""
    return _wall(name, z0, z1, height, color, thickness, y, openings,
                 lambda a, b, y0, y1: (x, (y0 + y1) / 2, (a + b) / 2),
                 lambda a, b, y0, y1: (thickness, y1 - y0, b - a))


def _wall(name, lo, hi, height, color, thickness, y, openings, centre, size):
    pieces = []
    cursor = lo
    top = y + height
    for i, (c, width, h) in enumerate(sorted(openings)):
        a, b = c - width / 2, c + width / 2
        if a > cursor + 1e-6:
            pieces.append(box(f"{name}Seg{i}", centre(cursor, a, y, top), size(cursor, a, y, top),
                              color))
        if y + h < top - 1e-6:
            pieces.append(box(f"{name}Lintel{i}", centre(a, b, y + h, top),
                              size(a, b, y + h, top), color))
        cursor = b
    if hi > cursor + 1e-6:
        pieces.append(box(f"{name}Seg{len(openings)}", centre(cursor, hi, y, top),
                          size(cursor, hi, y, top), color))
    return group(name, pieces)


def floor(name, x0, z0, x1, z1, y, color, thickness=0.2):
    """A walkable slab whose top is at height y."""
    return box(name, ((x0 + x1) / 2, y - thickness / 2, (z0 + z1) / 2),
               (x1 - x0, thickness, z1 - z0), color, walkable=True)


def ceiling(name, x0, z0, x1, z1, y, color, emission):
    """The underside a room sees, just below height y (a roof or the floor above). The sun
    never lights a face turned down and the sky's ground tint leaves it near black, so a
    ceiling glows a little of itself, as the lamps below it would light it. No collider: the
    slab above it is what the body, the probes and the mini map meet."""
    return box(name, ((x0 + x1) / 2, y - 0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0), color,
               collider=False, emission=emission)


class Part:
    """What one module adds to the town: root objects, the quests it owns (entries of the
    storyline's quest list), the hint names it needs in the hint table, and the characters
    the AI optimiser switches with the indoor verdict: `ai_groups` maps "streetChars",
    "dronesEnemy", "TSeries" and "droids" to lists of object paths, and "Jo" to one path."""

    def __init__(self, objects=(), quests=(), popups=(), ai_groups=None):
        self.objects = list(objects)
        self.quests = list(quests)
        self.popups = list(popups)
        self.ai_groups = dict(ai_groups or {})


def render_scene(objects):
    """A scene file's text: one root object a line, so that a change shows as a line's diff."""
    lines = [json.dumps(o, ensure_ascii=False) for o in objects]
    return '{"objects": [\n  ' + ",\n  ".join(lines) + "\n]}\n"


def still_shot(origin, size_x, size_z, camera_at, camera_rot, root):
    """A place alone under the sky on a patch of ground, seen by a camera at `camera_at`
    (local to the lot at `origin`): `root` is the place's root, its wiring taken out."""
    ox, oy, oz = origin
    x, y, z = camera_at
    return {"objects": [
        {"name": "Environment", "components": [{
            "type": "RenderSettings", "ambientSkyColor": "#8FB4E3",
            "ambientEquatorColor": "#C9D3DC", "ambientGroundColor": "#5E5A55", "fog": False}]},
        {"name": "Sun", "rotation": [48, -35, 0],
         "components": [{"type": "Light", "color": "#FFF1DC", "intensity": 0.85}]},
        box("Ground", (ox + size_x / 2, -0.25, oz + size_z / 2), (size_x + 20, 0.5, size_z + 20),
            "#6F7C66", walkable=True),
        {"name": "Camera", "tag": "MainCamera", "position": [ox + x, oy + y, oz + z],
         "rotation": list(camera_rot),
         "components": [{"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.1,
                         "farClipPlane": 200}]},
        root,
    ]}
