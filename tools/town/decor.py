"""Small moving props for the insides of the buildings: ceiling fans, turning signs and
glowing screens whose lines run across them. They are looks only: no colliders, nothing
the story or the characters know about, so a place can add one anywhere it fits.

Each builder returns one object, positioned in its parent's frame. The screen's face and
the sign's board look along local -z, so `rot` turns them towards the room.
"""

from shapes import node


def _shape(name, pos, size, color, emission=None, mesh="Cube", rot=None):
    material = {"color": color}
    if emission:
        material["emission"] = emission
    return node(name, pos=pos, rot=rot, scale=size,
                components=[{"type": "MeshRenderer", "mesh": mesh, "material": material}])


def ceiling_fan(name, pos, blades="#D9D2C3", metal="#3A3A3F", speed=150, drop=0.45):
    """A fan hanging from the ceiling point `pos` on a rod `drop` metres long, its four
    blades turning about the vertical."""
    paddles = [node(f"Blade{i}", rot=(0, 90 * i, 0), children=[
        _shape("Paddle", (0.42, 0, 0), (0.62, 0.02, 0.15), blades)]) for i in range(4)]
    rotor = node("Rotor", pos=(0, -drop, 0),
                 components=[{"type": "Rotator", "axis": [0, 1, 0], "degreesPerSecond": speed}],
                 children=[_shape("Hub", (0, 0, 0), (0.22, 0.06, 0.22), metal, mesh="Cylinder")]
                 + paddles)
    return node(name, pos=pos, children=[
        _shape("Rod", (0, -drop / 2, 0), (0.04, drop, 0.04), metal),
        _shape("Canopy", (0, -0.03, 0), (0.16, 0.03, 0.16), metal, mesh="Cylinder"),
        rotor,
    ])


def turning_sign(name, pos, size, color, emission, hang=0.4, speed=40, rod="#3A3A3F"):
    """A board of `size` (width, height, depth) hanging `hang` metres below the ceiling
    point `pos`, slowly turning about the vertical so both faces show the room."""
    w, h, d = size
    return node(name, pos=pos, children=[
        _shape("Rod", (0, -hang / 2, 0), (0.03, hang, 0.03), rod),
        node("Board", pos=(0, -hang - h / 2, 0),
             components=[{"type": "Rotator", "axis": [0, 1, 0], "degreesPerSecond": speed}],
             children=[_shape("Face", (0, 0, 0), (w, h, d), color, emission),
                       _shape("Edge", (0, -h / 2 - 0.02, 0), (w + 0.04, 0.04, d + 0.04), rod)]),
    ])


def scrolling_screen(name, pos, width, height, rot=None, glow="#163A4A",
                     lines=("#7FE3F0", "#F0D67F", "#9CF07F"), cells=8, step_seconds=0.35,
                     frame="#1B1F24"):
    """A wall screen `width` x `height` whose rows of light run from right to left in
    steps, as a news or figures ticker does: each row is a few blocks that step one cell
    to the left at a time and come back in at the right edge."""
    depth = 0.05
    cell = width / cells
    rows = len(lines)
    row_h = height / (rows + 1)
    parts = [
        _shape("Frame", (0, 0, 0.01), (width + 0.1, height + 0.1, depth), frame),
        _shape("Glass", (0, 0, -depth / 2 + 0.005), (width, height, 0.01), glow, glow),
    ]
    for r, color in enumerate(lines):
        y = height / 2 - row_h * (r + 1)
        # Blocks of different lengths spaced along the row read as words going by.
        starts = [0, 3, 5] if r % 2 == 0 else [1, 4, 6]
        for b, start in enumerate(starts):
            length = cell * (0.9 if (b + r) % 3 else 0.55)
            poses = []
            for k in range(cells):
                index = (start - k) % cells
                x = -width / 2 + cell * (index + 0.5)
                poses.append({"position": [round(x, 4), round(y, 4), -depth / 2 - 0.004],
                              "rotation": [0, 0, 0], "shown": True})
            parts.append(node(f"Line{r}Word{b}", pos=poses[0]["position"], components=[
                {"type": "Stepper", "poses": poses, "holdSeconds": step_seconds,
                 "moveSeconds": 0}], children=[
                _shape("Glow", (0, 0, 0), (length, row_h * 0.45, 0.008), color, color)]))
    return node(name, pos=pos, rot=rot, children=parts)
