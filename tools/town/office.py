"""The office block on the west side of the street (to be built)."""

from shapes import Part

QUESTS = [
    {"questName": "FindKeyCards", "singleTimes": True,
     "objectsForHint": ["Building/WallFrontL", "Building/WallFrontR", "Building/Lintel"]},
]


def build():
    return Part(quests=QUESTS)
