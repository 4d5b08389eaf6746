"""The cafe on the east side of the street (to be built)."""

from shapes import Part

QUESTS = [
    {"questName": "FindInfo", "singleTimes": True},
]


def build():
    return Part(quests=QUESTS)
