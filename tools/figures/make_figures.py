#!/usr/bin/env python3
"""Writes the looks of the character prefabs, data/prefabs/ai_*.json.

    python3 tools/figures/make_figures.py           writes the prefabs
    python3 tools/figures/make_figures.py --check   exits 1 when a committed prefab is stale

Each prefab keeps what it is (its physics, navigation, controller and vision
components, its eye, marker and stun effect); this file rebuilds only its
figure: the "Body" subtree of shapes on pivots, the CharacterFigure component
that moves them, and the controller's paths into the body (the stun device,
the machine's shell). It also writes the two still scenes that show them
(tools/figures/lineup.py). The variants (more passers-by, Jo, Johnny) are copies of
a base prefab with a figure of their own.
"""

import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lineup  # noqa: E402
import looks  # noqa: E402

DATA = os.path.join(HERE, "..", "..", "data")
PREFABS = os.path.join(DATA, "prefabs")


def controller(prefab):
    for c in prefab["components"]:
        if c["type"] in ("AI_Controller", "DronesController"):
            return c
    raise SystemExit(f"{prefab['name']}: no character controller")


# The type marker's colours as the controller paints them when it starts: the prefab carries
# the same, so a still scene with its controllers switched off shows the right colour too.
MARKER_COLOURS = {"Enemy": "#FF0000", "Neutral": "#FFEB04", "Friend": "#00FF00"}


def paint_marker(prefab):
    kind = controller(prefab).get("aiType", "Enemy")
    for child in prefab["children"]:
        if child["name"] != "ArrowMarker3D":
            continue
        for c in child.get("components", []):
            if c["type"] == "MeshRenderer":
                c.setdefault("material", {})["color"] = MARKER_COLOURS[kind]


def dress(prefab, figure):
    """The prefab with its Body and CharacterFigure replaced by `figure`'s."""
    out = copy.deepcopy(prefab)
    name = out["name"]
    if figure.body is not None:
        body = figure.body(name)
        children = out["children"]
        index = next((i for i, c in enumerate(children) if c["name"] == "Body"), 0)
        if index < len(children) and children[index]["name"] == "Body":
            children[index] = body
        else:
            children.insert(0, body)
    comps = [c for c in out["components"] if c["type"] != "CharacterFigure"]
    component = figure.component(name)
    # What hangs over the character follows the figure: the marker rides with the head,
    # the stun's sparks lie down with the body (only where the figure has a head).
    present = {c["name"] for c in out["children"]}
    if "head" in component:
        for field, child in (("marker", "ArrowMarker3D"), ("sparks", "BusyEffect")):
            if child in present:
                component[field] = f"{name}/{child}"
    comps.append(component)
    out["components"] = comps
    ctl = controller(out)
    for field, path in figure.paths(name).items():
        ctl[field] = path
    for child in out["children"]:
        if child["name"] in figure.moved:
            child["position"] = figure.moved[child["name"]]
    paint_marker(out)
    return out


def variant(base, name, ident):
    out = copy.deepcopy(base)
    old = out["name"]
    out["name"] = name
    ctl = controller(out)
    ctl["ID"] = ident
    for key, value in list(ctl.items()):
        if isinstance(value, str) and value.startswith(old + "/"):
            ctl[key] = name + value[len(old):]
    return out


def render(prefab):
    return json.dumps(prefab, indent=1, ensure_ascii=False) + "\n"


def outputs():
    files = {}
    for file, figure in looks.BASES:
        path = os.path.join(PREFABS, file)
        with open(path, encoding="utf-8") as f:
            files[file] = dress(json.load(f), figure)
    for file, base, name, ident, figure in looks.VARIANTS:
        files[file] = dress(variant(files[base], name, ident), figure)
    out = {os.path.join("prefabs", f): render(p) for f, p in files.items()}
    for file, make in lineup.SCENES.items():
        out[os.path.join("scenes", file)] = render_scene(make())
    return out


def render_scene(scene):
    lines = [json.dumps(o, ensure_ascii=False) for o in scene["objects"]]
    return '{"objects": [\n  ' + ",\n  ".join(lines) + "\n]}\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for file, text in outputs().items():
        path = os.path.join(DATA, file)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(file)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("stale character figures (run tools/figures/make_figures.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
