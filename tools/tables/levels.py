"""The level curve: which shapes each of the 100 levels shows, and how its chaser runs."""

import math

import fairness

LEVEL_COUNT = 100


class LevelRow:
    def __init__(self, level, shapes, types, moving=0.0, boss=None, underlings=None):
        self.id = level
        self.shapes = shapes  # list of (points, count), in play order
        self.types = types  # e.g. "o,c"
        self.moving = moving
        self.boss = boss  # list of (points, count) or None for the derived boss
        self.underlingList = underlings  # list of (points, count) or None for the derived wave

    def standard(self):
        return [p for p, n in self.shapes for _ in range(n)]

    def max_points(self):
        return max(self.standard(), default=0)

    def bosses(self):
        if self.boss:
            return [p for p, n in self.boss for _ in range(n)]
        return [self.max_points()]

    def underlings(self):
        if self.underlingList:
            return [p for p, n in self.underlingList for _ in range(n)]
        return [max(2, self.max_points())] * 4

    def kinds(self):
        return self.types.split(",")

    def json(self):
        row = {"id": self.id, "s": [f"{p},{n}" for p, n in self.shapes]}
        if self.boss:
            row["b"] = [f"{p},{n}" for p, n in self.boss]
        if self.underlingList:
            row["bu"] = [f"{p},{n}" for p, n in self.underlingList]
        row["r"] = self.types
        if self.moving > 0:
            row["m"] = self.moving
        return row


def group(points):
    """[3, 3, 4] -> [(3, 2), (4, 1)]: consecutive equal point counts become one shape string."""
    out = []
    for p in points:
        if out and out[-1][0] == p:
            out[-1] = (p, out[-1][1] + 1)
        else:
            out.append((p, 1))
    return out


# The first ten levels teach the game one idea at a time and are written out by hand.
OPENING = {
    1: LevelRow(1, [(2, 1), (3, 1)], "o", underlings=[(2, 2)]),
    2: LevelRow(2, [(3, 2)], "o", underlings=[(2, 2)]),
    3: LevelRow(3, [(3, 2), (4, 1)], "o", underlings=[(3, 2)]),
    4: LevelRow(4, [(3, 3)], "c", underlings=[(2, 2)]),
    5: LevelRow(5, [(3, 1), (4, 2)], "o,c", underlings=[(3, 2)]),
    6: LevelRow(6, [(3, 2), (4, 2)], "o,c", underlings=[(3, 2)]),
    7: LevelRow(7, [(4, 3), (5, 1)], "o,c", underlings=[(2, 3)]),
    8: LevelRow(8, [(4, 2), (5, 2)], "c", underlings=[(3, 2)]),
    9: LevelRow(9, [(3, 1), (4, 2), (5, 2)], "o,c", underlings=[(3, 3)]),
    10: LevelRow(10, [(4, 2), (5, 2)], "o,c", boss=[(6, 1)], underlings=[(3, 3)]),
}

# Base point count of each decade (levels 11-20 are decade 1, ...).
DECADE_POINTS = [3, 4, 4, 5, 5, 5, 6, 6, 6, 6]
# Extra shapes at the front of every level of a decade.
DECADE_EXTRA = [0, 0, 0, 1, 1, 1, 1, 2, 2, 2]
# Underlings of an ordinary level. Every row names its wave: the derived one (four shapes as large
# as the largest standard shape, growing again in later boss rounds) is too heavy to play.
ORDINARY_WAVE = 2

# Shape lists of the ten levels of a decade, as offsets from the decade's base point count.
DECADE_PATTERN = {
    1: [-1, -1, 0],  # breather after the milestone boss
    2: [-1, 0, 0],
    3: [0, 0, 0],
    4: [-1, 0, 0, 1],
    5: [-1, -1, 0],  # moving level: fewer, smaller shapes
    6: [0, 0, 0, 1],
    7: [-1, -1, 1, 1],  # swarm level
    8: [0, 0, 1, 1],
    9: [0, 0, 1, 1, 2],  # the hardest ordinary level of the decade
    10: [0, 0, 1, 1],  # milestone boss level
}

# Allowed shape types per decade and position; filled shapes join at level 12.
DECADE_TYPES = {
    1: ["o,c", "f", "o,c,f", "o,c,f", "o", "o,c,f", "o,c", "o,c,f", "c,f", "o,c,f"],
    2: ["o,c,f", "o,c,f", "o", "o,c,f", "o,c", "c,f", "o,c,f", "o,c,f", "c,f", "c"],
    3: ["o,c,f", "c,f", "o", "o,c,f", "o,c", "c,f", "o,c,f", "c,f", "c", "c,f"],
    4: ["o,c,f", "c,f", "o", "c,f", "o,c,f", "c,f", "o,c,f", "c,f", "c", "c,f"],
    5: ["o,c,f", "c,f", "o", "c,f", "c,f", "c", "c,f", "c,f", "c", "c,f"],
    6: ["c,f", "o,c,f", "o", "c,f", "c,f", "c", "c,f", "c", "c", "c,f"],
    7: ["c,f", "o,c,f", "o", "c,f", "c,f", "c", "c,f", "c", "c", "c"],
    8: ["c,f", "c,f", "o", "c", "c,f", "c", "c,f", "c", "c", "c"],
    9: ["c,f", "c,f", "o", "c", "c,f", "c", "c,f", "c", "c", "c"],
}

# Milestone bosses (every tenth level) and a few other set pieces.
MILESTONES = {
    20: ([(5, 1), (6, 1)], [(3, 3)]),  # twin bosses
    30: ([(7, 1)], [(2, 3)]),  # a giant opened by a trio of lines
    40: ([(4, 1), (5, 1), (6, 1)], [(4, 2)]),  # three bosses in a row
    50: ([(8, 1)], [(3, 3)]),  # the half-way giant
    60: ([(6, 2)], [(4, 3)]),  # identical twins
    70: ([(3, 1), (7, 1)], [(3, 3)]),  # a decoy, then the real boss
    80: ([(5, 1), (6, 1), (7, 1)], [(3, 3)]),  # the gauntlet
    90: ([(8, 1)], [(4, 3)]),  # a giant with a full wave
    100: ([(6, 1), (7, 1), (8, 1)], [(3, 3)]),  # the finale
}

# Moving levels: level -> depth units per frame.
MOVING = {
    15: 0.010,
    25: 0.012,
    35: 0.014,
    45: 0.016,
    55: 0.018,
    65: 0.020,
    73: 0.020,  # an open sprint in motion
    75: 0.022,
    85: 0.024,
    93: 0.024,
    95: 0.026,
}


def design(level):
    if level in OPENING:
        return OPENING[level]
    decade, position = (level - 1) // 10, (level - 1) % 10 + 1
    base = DECADE_POINTS[decade]
    points = [base] * DECADE_EXTRA[decade] + [base + o for o in DECADE_PATTERN[position]]
    points = sorted(min(8, max(2, p)) for p in points)
    types = DECADE_TYPES[decade][position - 1]
    moving = MOVING.get(level, 0.0)
    boss, under = None, [(max(2, base - 1), ORDINARY_WAVE)]
    if moving:
        # Every shape of a moving level races its depth limit too: keep the level short.
        points = points[-3:]
        under = [(max(2, base - 2), ORDINARY_WAVE)]
    elif position == 7:
        # Swarm: a small boss keeps the later rounds to lines as well.
        boss, under = [(3, 1)], [(2, 4)]
    if level in MILESTONES:
        boss, under = MILESTONES[level]
    return LevelRow(level, group(points), types, moving, boss, under)


def design_all():
    return [design(level) for level in range(1, LEVEL_COUNT + 1)]


# --- The chaser curve -------------------------------------------------------------------------------


def progress(level):
    return (level - 1) / (LEVEL_COUNT - 1)


def decade_position(level):
    return (level - 1) % 10 + 1


def chaser_speed(level):
    """Scene units per second on Normal: 2 at level 1 to 7.5 at level 100, a little relief after
    every milestone and a little push towards the next one."""
    saw = 0.3 * ((decade_position(level) - 1) / 9 - 0.5)
    return round((2.0 + 5.5 * progress(level) + saw) * 20) / 20


def delay_floor(level):
    """Shortest start delay the curve allows: 5 s at level 1 down to 2 s at level 100."""
    return 5.0 - 3.0 * progress(level)


def delay_spread(level):
    """Width of the random start-delay range: 3 s at level 1 down to 1.5 s at level 100."""
    return 3.0 - 1.5 * progress(level)


def target_finger_speed(level):
    """Finger speed a skilled player needs, with the worst delays: 4.5 to 10.5 units per second."""
    return 4.5 + 6.0 * progress(level)


def tenth_up(value):
    return math.ceil(round(value * 10, 6)) / 10


def chaser(row):
    """(speed, minDelay, maxDelay) of a level: the curve's delay floor, raised in tenths of a second
    until the modelled player at the target finger speed clears the level with the worst delays."""
    speed = chaser_speed(row.id)
    low = tenth_up(delay_floor(row.id))
    while not fairness.passes(row, speed, low, target_finger_speed(row.id)):
        low = round(low + 0.1, 1)
        if low > 12:
            raise ValueError(f"level {row.id} cannot be made fair; lighten its shapes")
    return speed, low, tenth_up(low + delay_spread(row.id))
