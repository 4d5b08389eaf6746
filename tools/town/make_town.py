#!/usr/bin/env python3
"""Writes the town scene, data/scenes/Game.json, and the places' still scenes
(data/scenes/test/Town*Shot.json, a place alone for its screenshots) from the
modules beside this file.

    python3 tools/town/make_town.py           writes the scenes
    python3 tools/town/make_town.py --check   exits 1 when a committed scene is stale

Each place of the town (the street, the cafe, the office, the power station, the
tower) is one module with a build() that returns a shapes.Part: its root objects,
the quests it owns and the hints it shows. This file gathers them, fills the
storyline's quest list and the hint table, and refuses two places that claim the
same quest, hint or root name.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cafe  # noqa: E402
import office  # noqa: E402
import power_station  # noqa: E402
import street  # noqa: E402
import shapes  # noqa: E402
import systems  # noqa: E402
import tower  # noqa: E402

SCENES = os.path.normpath(os.path.join(HERE, "..", "..", "data", "scenes"))

# In the order of the story, which is also the order of the quest list.
PLACES = [street, cafe, office, power_station, tower]


AI_LISTS = ("streetChars", "dronesEnemy", "TSeries", "droids")


def gather():
    objects, quests, popups = [], [], {}
    groups = {name: [] for name in AI_LISTS}
    for entry in systems.COMMON_POPUPS:
        popups[entry[0]] = entry
    for place in PLACES:
        part = place.build()
        objects += part.objects
        quests += part.quests
        for entry in part.popups:
            if entry[0] in popups and popups[entry[0]] != entry:
                raise SystemExit(f"{place.__name__}: hint {entry[0]} is set twice, differently")
            popups[entry[0]] = entry
        for name, value in getattr(part, "ai_groups", {}).items():
            if name == "Jo":
                if "Jo" in groups:
                    raise SystemExit(f"{place.__name__}: the optimiser's Jo is set twice")
                groups["Jo"] = value
            elif name in AI_LISTS:
                groups[name] += list(value)
            else:
                raise SystemExit(f"{place.__name__}: the optimiser has no list {name}")
    names = [q["questName"] for q in quests]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        raise SystemExit(f"quests claimed twice: {', '.join(dupes)}")
    table = [{"name": n, "showLimit": limit, "interval": interval}
             for n, limit, interval in popups.values()]
    objects += systems.objects(quests, table, groups)
    roots = [o["name"] for o in objects]
    dupes = sorted({n for n in roots if roots.count(n) > 1})
    if dupes:
        raise SystemExit(f"root objects named twice: {', '.join(dupes)}")
    return {"objects": objects}


def files():
    """Every scene file this generator owns, as {path: text}."""
    out = {os.path.join(SCENES, "Game.json"): shapes.render_scene(gather()["objects"])}
    for place in PLACES:
        for name, scene in getattr(place, "still_scenes", dict)().items():
            path = os.path.join(SCENES, "test", name + ".json")
            if path in out:
                raise SystemExit(f"{place.__name__}: still scene {name} is made twice")
            out[path] = shapes.render_scene(scene["objects"])
    return out


def main(argv):
    stale = 0
    for path, text in files().items():
        if "--check" not in argv:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            continue
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current != text:
            print(f"{path} is stale: run python3 tools/town/make_town.py", file=sys.stderr)
            stale = 1
    return stale


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
