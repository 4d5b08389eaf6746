#!/usr/bin/env python3
"""Checks what the compiler does not: that includes only point down the layers,
and that every C++ file is formatted as .clang-format says.

    python3 tools/check_tree.py            both checks
    python3 tools/check_tree.py --layers   the include direction only
    python3 tools/check_tree.py --format   the formatting only

Exits 1 and names every offending file and line when something is wrong.
Only the standard library and clang-format are needed, so a clean machine
with the packages of scripts/install-deps runs it.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

# Lowest first. A file may include its own layer and those below it, never
# above: game uses engine and engine never knows the game. A folder of src/
# that is missing here is an error, so a new area has to be given its place.
LAYERS = {
    "engine/math": 1,
    "engine/core": 2,
    "engine/data": 3,
    "engine/prefs": 3,
    "engine/nrbf": 3,
    "engine/net": 3,
    "engine/physics": 4,
    "engine/audio": 4,
    "engine/ui": 4,
    "engine/input": 4,
    "engine/nav": 5,
    "engine/anim": 5,
    "engine/ads": 5,
    "engine/render": 6,
    "game/framework": 7,
    "game/localisation": 7,
    "game/*": 8,  # every other game folder
    "app": 9,
}

# Includes that break the rule today and are being moved; each entry is
# (including file, included file) relative to src/. Empty it as they go: an
# entry that no longer matches anything is named on every run, so the list
# does not quietly go stale.
ALLOWED: set = set()

# The folders whose C++ files clang-format checks.
FORMAT_DIRS = ["src", "tests", "bench", "tools", "fuzz"]
CPP_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def Area(rel):
    """The layer folder a path relative to src/ belongs to, or None."""
    parts = rel.split("/")
    if parts[0] == "app":
        return "app"
    if len(parts) < 3 or parts[0] not in ("engine", "game"):
        return None  # a file straight under src/engine or src/game
    area = parts[0] + "/" + parts[1]
    if area in LAYERS:
        return area
    if parts[0] == "game":
        return "game/*"
    return None


def Layer(area):
    return LAYERS[area]


def Resolve(including, target):
    """The included file relative to src/, or None for a library header."""
    beside = (SRC / including).parent / target
    if beside.is_file():
        return beside.resolve().relative_to(SRC.resolve()).as_posix()
    if (SRC / target).is_file() or target.split("/")[0] in ("engine", "game", "app"):
        return target
    return None


def CheckLayers():
    problems = []
    used = set()
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in CPP_SUFFIXES or not path.is_file():
            continue
        rel = path.relative_to(SRC).as_posix()
        area = Area(rel)
        if area is None:
            problems.append(f"src/{rel}: its folder has no layer in tools/check_tree.py")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = Resolve(rel, m.group(1))
            if target is None:
                continue
            target_area = Area(target)
            if target_area is None:
                problems.append(f"src/{rel}:{number}: includes {target}, which has no layer")
                continue
            if Layer(target_area) <= Layer(area):
                continue
            if (rel, target) in ALLOWED:
                used.add((rel, target))
                continue
            why = ("the engine never includes the game"
                   if area.startswith("engine/") and target_area.startswith("game")
                   else "a file includes only its own layer and those below it")
            problems.append(
                f"src/{rel}:{number}: {area} (layer {Layer(area)}) includes {target}, "
                f"{target_area} (layer {Layer(target_area)}): {why}")
    # A stale allowance is said loudly but does not fail the check: the move
    # that ends it lands from another change, which should not break the build.
    for rel, target in sorted(ALLOWED - used):
        print(f"check_tree: note: the allowance for src/{rel} -> {target} matches nothing "
              "any more; remove it from ALLOWED")
    return problems


def CheckFormat():
    tool = shutil.which("clang-format")
    if tool is None:
        return ["clang-format is not installed (scripts/install-deps installs it)"]
    files = []
    for d in FORMAT_DIRS:
        for path in sorted((ROOT / d).rglob("*")):
            if path.suffix in CPP_SUFFIXES and path.is_file() and "corpus" not in path.parts:
                files.append(path.relative_to(ROOT).as_posix())
    problems = []
    # In batches, so the command line stays short; each batch reports its own files.
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        run = subprocess.run([tool, "--dry-run", "-Werror", *batch], cwd=ROOT,
                             capture_output=True, text=True)
        if run.returncode != 0:
            drifted = sorted({line.split(":", 1)[0] for line in run.stderr.splitlines()
                              if ": error:" in line})
            problems += [f"{f}: not formatted (run clang-format -i {f})" for f in drifted]
            if not drifted:
                problems.append(run.stderr.strip() or "clang-format failed")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", action="store_true", help="only the include direction")
    parser.add_argument("--format", action="store_true", help="only the formatting")
    args = parser.parse_args()
    both = not args.layers and not args.format
    failed = False
    for name, wanted, check in (("layers", args.layers, CheckLayers),
                                ("format", args.format, CheckFormat)):
        if not (both or wanted):
            continue
        problems = check()
        for p in problems:
            print(p)
        print(f"check_tree: {name}: " + (f"{len(problems)} problem(s)" if problems else "ok"),
              flush=True)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
