"""Worst-case play-through model used to tune the chaser table.

A level is played by one modelled player who traces at a fixed finger speed and always works on
the shape whose chaser (or depth limit) would win first. Every chaser waits the given start delay,
so running the model with the row's minimum delay is the worst luck a player can have.

The model follows the game's rules: shapes of a level come one at a time, a completed closed or
filled shape is followed in its quadrant by a filled shape with one point fewer whose chaser
resumes where the old one was, bosses come alone and their underlings all at once, and boss rounds
repeat with one point fewer. It ignores power-ups and lives: a level passes only when no chaser
ever wins.
"""

import math

# Level template geometry (the quadrant scales are the radii of the generated outlines).
STANDARD_SCALE = 1.5
BOSS_SCALE = 2.25

# Distances at which a tip snaps onto the corner it heads for.
CHASER_HIT_DISTANCE = 0.1
PLAYER_HIT_DISTANCE = 0.15

# Timings of the game and of the modelled player, in seconds.
DRAW_TIME = 0.5  # grow animation of a new outline
EXPLOSION_TIME = 1.0  # from a shape's burst until the next shape is created
PLAYER_START_TIME = 0.6  # move the finger onto a new shape's start point and press
PLAYER_FILLER_TIME = 0.35  # tap the filler that appears after tracing a closed outline
PLAYER_TAP_TIME = 0.45  # spot a freshly drawn filled shape and tap it
MAX_BOSS_ROUNDS = 3
FRAMES_PER_SECOND = 60.0
MOVING_START_DEPTH = 5.0
MOVING_FAIL_DEPTH = -5.0

OPEN, CLOSED, FILLED = "o", "c", "f"


def outline(points, closed, scale):
    """Corner positions of a generated outline without jitter, in outline order."""
    total = points + 1 if closed else points
    corners = []
    for i in range(total):
        if closed and i == total - 1:
            corners.append(corners[0])
            continue
        angle = i / total * 2.0 * math.pi
        corners.append((math.cos(angle) * scale, math.sin(angle) * scale))
    return corners


def edge_lengths(points, closed, scale):
    corners = outline(points, closed, scale)
    return [math.dist(a, b) for a, b in zip(corners, corners[1:])]


def outline_length(points, closed, scale):
    return sum(edge_lengths(points, closed, scale))


def moving_time(speed):
    """Seconds a shape stays playable on a level moving at `speed` depth units per frame."""
    return (MOVING_START_DEPTH - MOVING_FAIL_DEPTH) / speed / FRAMES_PER_SECOND


class Form:
    """One shape on screen: a quadrant's current outline and its chaser."""

    def __init__(self, points, kind, scale, created, chaser, delay, jump):
        if points <= 2:
            kind = OPEN
        self.points, self.kind, self.scale = points, kind, scale
        self.closed = kind != OPEN
        self.edges = [max(0.0, e - CHASER_HIT_DISTANCE) for e in edge_lengths(points, self.closed, scale)]
        self.created = created
        self.loaded = created + DRAW_TIME
        self.chaserSpeed = chaser
        self.jump = jump
        self.chaserStart = self.loaded if jump > 0 else self.loaded + delay
        waypoints = len(self.edges) + 1
        if jump >= waypoints - 1:
            self.chaserWins = self.loaded
        else:
            self.chaserWins = self.chaserStart + sum(self.edges[jump:]) / chaser

    def work(self, finger):
        if self.kind == FILLED:
            return PLAYER_TAP_TIME
        trace = sum(max(0.0, e + CHASER_HIT_DISTANCE - PLAYER_HIT_DISTANCE) for e in self.edges) / finger
        return PLAYER_START_TIME + trace + (PLAYER_FILLER_TIME if self.kind == CLOSED else 0.0)

    def progress(self, now):
        """The chaser's completion fraction at `now` (target waypoint index based)."""
        waypoints = len(self.edges) + 1
        if now < self.chaserStart:
            return 0.0
        travelled = (now - self.chaserStart) * self.chaserSpeed
        target = self.jump + 1
        for e in self.edges[self.jump :]:
            if travelled < e:
                break
            travelled -= e
            target += 1
        return min(1.0, max(0.0, (target - 1) / (waypoints - 1)))


def successor_jump(old, now, points):
    p = old.progress(now)
    return min(points - 1, max(0, math.floor(p * points) - 1))


class Play:
    def __init__(self, row, chaser, delay, finger, kind):
        self.row, self.chaser, self.delay, self.finger, self.kind = row, chaser, delay, finger, kind
        self.deadlineSlack = math.inf

    def deadline(self, form):
        limit = form.chaserWins
        if self.row.moving > 0:
            limit = min(limit, form.created + moving_time(self.row.moving))
        return limit

    def new_form(self, points, scale, created, jump=0, kind=None):
        return Form(points, kind or self.kind, scale, created, self.chaser, self.delay, jump)

    def run_group(self, forms, now):
        """Plays a set of shapes shown together (with their successors); returns the end time or None."""
        live = list(forms)
        last_end = now
        while live:
            live.sort(key=self.deadline)
            form = live.pop(0)
            start = max(now, form.loaded)
            done = start + form.work(self.finger)
            slack = self.deadline(form) - done
            self.deadlineSlack = min(self.deadlineSlack, slack)
            if slack < 0:
                return None
            now = done
            if form.points > 2 and form.kind != OPEN:
                points = max(2, form.points - 1)
                jump = successor_jump(form, done, points)
                live.append(self.new_form(points, form.scale, done, jump, FILLED))
            else:
                last_end = max(last_end, done + EXPLOSION_TIME)
        return max(now, last_end)

    def run(self):
        now = 5.5
        scale = STANDARD_SCALE
        for points in self.row.standard():
            now = self.run_group([self.new_form(points, scale, now)], now)
            if now is None:
                return False
        bosses = self.row.bosses()
        underlings = self.row.underlings()
        last_boss = 0
        for points in bosses:
            now = self.run_group([self.new_form(points, BOSS_SCALE, now)], now)
            if now is None:
                return False
            last_boss = points
        rounds = 0
        wave = underlings
        while True:
            now = self.run_group([self.new_form(p, scale, now) for p in wave], now)
            if now is None:
                return False
            if not (last_boss > 2 and rounds + 1 < MAX_BOSS_ROUNDS):
                return True
            last_boss -= 1
            rounds += 1
            now = self.run_group([self.new_form(last_boss, BOSS_SCALE, now)], now)
            if now is None:
                return False
            wave = [last_boss] * len(underlings)


def passes(row, chaser, delay, finger):
    """True when every allowed shape type, used for all shapes, can be cleared without a loss."""
    return all(Play(row, chaser, delay, finger, kind).run() for kind in row.kinds())


def required_finger_speed(row, chaser, delay, ceiling=40.0):
    """Slowest finger speed (scene units per second) that clears the level, or None."""
    if not passes(row, chaser, delay, ceiling):
        return None
    low, high = 0.5, ceiling
    for _ in range(40):
        mid = (low + high) / 2
        if passes(row, chaser, delay, mid):
            high = mid
        else:
            low = mid
    return high
