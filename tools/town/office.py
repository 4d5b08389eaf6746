"""The office block on the west side of the street (to be built)."""

from shapes import Part

QUESTS = [
    {"questName": "FindKeyCards", "singleTimes": True,
     "objectsForHint": ["Sidewalks/OfficeDoorWalk"]},
]


def build():
    return Part(quests=QUESTS)
