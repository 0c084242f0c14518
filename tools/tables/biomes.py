"""The biome journey: which biome each level is played in, and the look of every biome."""

GRID, OCEAN, GRASSLAND, ARCTIC, DESERT, VOLCANIC, CANYON, TROPICAL, SWAMP, ABYSS, RAINBOW = range(11)
WORMHOLE, SINGULARITY, UNKNOWN, FISSURE, HYPERSPACE = range(11, 16)
SQUARE_WORMHOLE, TRIANGLE_UNKNOWN, DIAMOND_FISSURE, RECTANGLE_FISSURE, HEXAGON_FISSURE = range(16, 21)

NAMES = [
    "Grid", "Ocean", "Grassland", "Arctic", "Desert", "Volcanic", "Canyon", "Tropical", "Swamp", "Abyss",
    "Rainbow", "Wormhole", "Singularity", "Unknown", "Fissure", "Hyperspace", "SquareWormhole",
    "TriangleUnknown", "DiamondFissure", "RectangleFissure", "HexagonFissure",
]  # fmt: skip


class Look:
    """One biome's values.

    terrain, grid, fog: (hue 0-360, saturation %, value %); value above 100 glows.
    hills: (strength, noise scale). mountains: (strength, noise scale, six mask positions).
    river: (depth, water height, winding strength), river colour, highlight colour, four positions.
    """

    def __init__(self, kind, terrain, grid, fog, hills, mountains, river, water, highlight, banks):
        self.kind = kind
        self.terrain, self.grid, self.fog = terrain, grid, fog
        self.hills, self.mountains = hills, mountains
        self.river, self.water, self.highlight, self.banks = river, water, highlight, banks

    def t(self):
        return [*self.terrain, *self.grid, *self.fog, *self.hills]

    def m(self):
        return list(self.mountains)

    def r(self):
        return [*self.river, *self.water, *self.highlight, *self.banks]


VALLEY = (0.0, 0.15, 0.33, 0.67, 0.85, 1.0)
NO_MOUNTAINS = (0.0, 0.0, 0.0, 0.2, 0.4, 0.6, 0.8, 1.0)
NO_RIVER = ((0.0, 0.0, 0.0), (0, 0, 0), (0, 0, 0), (0.45, 0.48, 0.52, 0.55))


def ground(kind, terrain, grid, fog, hills, mountains, river, water, highlight, banks):
    return Look(kind, terrain, grid, fog, hills, mountains, river, water, highlight, banks)


def tunnel(kind, terrain, grid, fog):
    """Wormhole rows: the ground keeps the previous biome; the colours tint the tunnel."""
    river, water, highlight, banks = NO_RIVER
    return Look(kind, terrain, grid, fog, (0.0, 1.0), NO_MOUNTAINS, river, water, highlight, banks)


LOOKS = {
    # The neon plane of the opening levels: flat dark ground, magenta grid, low ridges far out.
    "grid": ground(GRID, (250, 60, 8), (300, 90, 200), (260, 60, 25), (0.0, 2.0),
                   (4.0, 3.0, 0.0, 0.12, 0.30, 0.70, 0.88, 1.0),
                   (0.0, 0.0, 0.0), (200, 80, 60), (190, 40, 100), (0.45, 0.48, 0.52, 0.55)),
    "grid-return": ground(GRID, (200, 70, 6), (185, 100, 240), (200, 60, 25), (0.3, 2.0),
                          (5.0, 3.0, 0.0, 0.12, 0.30, 0.70, 0.88, 1.0),
                          (0.0, 0.0, 0.0), (190, 90, 70), (185, 40, 120), (0.45, 0.48, 0.52, 0.55)),
    "grassland": ground(GRASSLAND, (105, 65, 55), (70, 60, 120), (120, 25, 85), (1.4, 3.0),
                        (5.0, 2.5, *VALLEY),
                        (0.8, 0.6, 0.12), (205, 70, 75), (190, 25, 100), (0.44, 0.47, 0.53, 0.56)),
    "grassland-autumn": ground(GRASSLAND, (35, 70, 60), (45, 80, 140), (30, 30, 80), (1.5, 3.0),
                               (5.5, 2.5, *VALLEY),
                               (0.8, 0.55, 0.14), (210, 55, 60), (200, 20, 95), (0.44, 0.47, 0.53, 0.56)),
    "ocean": ground(OCEAN, (205, 75, 45), (190, 60, 130), (200, 40, 70), (0.6, 7.0),
                    (1.5, 4.0, 0.0, 0.08, 0.22, 0.78, 0.92, 1.0),
                    (0.3, 0.8, 0.15), (185, 70, 80), (180, 30, 110), (0.35, 0.42, 0.58, 0.65)),
    "ocean-night": ground(OCEAN, (225, 70, 22), (200, 80, 150), (230, 50, 30), (0.8, 7.0),
                          (1.5, 4.0, 0.0, 0.08, 0.22, 0.78, 0.92, 1.0),
                          (0.3, 0.8, 0.15), (215, 70, 55), (200, 30, 120), (0.35, 0.42, 0.58, 0.65)),
    "ocean-storm": ground(OCEAN, (210, 35, 35), (195, 20, 160), (210, 20, 55), (1.4, 9.0),
                          (2.5, 5.0, 0.0, 0.08, 0.22, 0.78, 0.92, 1.0),
                          (0.4, 0.85, 0.2), (200, 40, 50), (195, 10, 130), (0.35, 0.42, 0.58, 0.65)),
    "arctic": ground(ARCTIC, (200, 8, 92), (195, 45, 160), (200, 10, 95), (1.2, 2.5),
                     (8.0, 3.5, 0.0, 0.20, 0.38, 0.62, 0.80, 1.0),
                     (0.4, 1.0, 0.08), (190, 25, 95), (185, 5, 120), (0.45, 0.48, 0.52, 0.55)),
    "arctic-aurora": ground(ARCTIC, (210, 15, 70), (150, 80, 180), (170, 30, 60), (1.2, 2.5),
                            (8.5, 3.5, 0.0, 0.20, 0.38, 0.62, 0.80, 1.0),
                            (0.4, 1.0, 0.08), (200, 30, 80), (160, 40, 130), (0.45, 0.48, 0.52, 0.55)),
    "desert": ground(DESERT, (40, 55, 85), (30, 75, 140), (35, 30, 95), (2.0, 4.0),
                     (3.0, 2.0, 0.0, 0.10, 0.28, 0.72, 0.90, 1.0),
                     (0.5, 0.15, 0.2), (175, 55, 70), (170, 20, 100), (0.46, 0.49, 0.51, 0.54)),
    "desert-dusk": ground(DESERT, (20, 60, 65), (330, 60, 150), (15, 40, 70), (2.0, 4.0),
                          (3.5, 2.0, 0.0, 0.10, 0.28, 0.72, 0.90, 1.0),
                          (0.5, 0.15, 0.2), (185, 50, 55), (20, 30, 100), (0.46, 0.49, 0.51, 0.54)),
    "volcanic": ground(VOLCANIC, (10, 60, 18), (20, 100, 300), (10, 70, 30), (2.6, 6.0),
                       (9.0, 5.0, 0.0, 0.16, 0.34, 0.66, 0.84, 1.0),
                       (0.6, 0.9, 0.18), (15, 100, 250), (45, 90, 350), (0.43, 0.47, 0.53, 0.57)),
    "volcanic-eruption": ground(VOLCANIC, (0, 70, 12), (0, 100, 350), (0, 80, 25), (2.8, 6.5),
                                (10.0, 5.5, 0.0, 0.16, 0.34, 0.66, 0.84, 1.0),
                                (0.7, 0.9, 0.2), (30, 100, 300), (50, 80, 400), (0.42, 0.46, 0.54, 0.58)),
    "canyon": ground(CANYON, (18, 70, 55), (35, 70, 130), (25, 40, 75), (1.8, 3.5),
                     (6.0, 2.2, 0.0, 0.20, 0.40, 0.60, 0.80, 1.0),
                     (1.8, 0.35, 0.22), (195, 70, 60), (185, 30, 95), (0.38, 0.45, 0.55, 0.62)),
    "canyon-ochre": ground(CANYON, (30, 55, 60), (15, 80, 150), (30, 35, 80), (1.8, 3.5),
                           (6.5, 2.2, 0.0, 0.20, 0.40, 0.60, 0.80, 1.0),
                           (1.9, 0.3, 0.24), (180, 60, 55), (175, 25, 95), (0.38, 0.45, 0.55, 0.62)),
    "tropical": ground(TROPICAL, (140, 75, 50), (170, 80, 140), (150, 40, 70), (1.6, 4.5),
                       (4.0, 3.0, 0.0, 0.10, 0.30, 0.70, 0.90, 1.0),
                       (0.6, 0.75, 0.14), (178, 80, 80), (165, 30, 110), (0.42, 0.46, 0.54, 0.58)),
    "tropical-sunset": ground(TROPICAL, (150, 65, 35), (20, 80, 160), (340, 40, 70), (1.6, 4.5),
                              (4.5, 3.0, 0.0, 0.10, 0.30, 0.70, 0.90, 1.0),
                              (0.6, 0.75, 0.14), (190, 70, 65), (30, 50, 120), (0.42, 0.46, 0.54, 0.58)),
    "swamp": ground(SWAMP, (85, 50, 28), (100, 60, 110), (90, 30, 40), (0.5, 8.0),
                    (1.5, 5.0, 0.0, 0.06, 0.20, 0.80, 0.94, 1.0),
                    (0.3, 0.9, 0.25), (75, 55, 35), (80, 30, 70), (0.40, 0.45, 0.55, 0.60)),
    "swamp-night": ground(SWAMP, (150, 40, 15), (120, 90, 170), (150, 40, 20), (0.5, 8.0),
                          (1.5, 5.0, 0.0, 0.06, 0.20, 0.80, 0.94, 1.0),
                          (0.3, 0.9, 0.25), (160, 50, 25), (110, 70, 120), (0.40, 0.45, 0.55, 0.60)),
    "abyss": ground(ABYSS, (240, 60, 6), (265, 80, 160), (250, 60, 10), (3.0, 2.0),
                    (10.0, 1.5, 0.0, 0.25, 0.42, 0.58, 0.75, 1.0),
                    (2.0, 0.0, 0.1), (250, 70, 20), (270, 60, 120), (0.42, 0.47, 0.53, 0.58)),
    "abyss-violet": ground(ABYSS, (280, 50, 8), (320, 90, 180), (290, 50, 12), (3.0, 2.0),
                           (11.0, 1.5, 0.0, 0.25, 0.42, 0.58, 0.75, 1.0),
                           (2.0, 0.0, 0.12), (290, 60, 20), (320, 60, 140), (0.42, 0.47, 0.53, 0.58)),
    "rainbow": ground(RAINBOW, (280, 30, 25), (0, 100, 200), (300, 20, 60), (1.0, 3.0),
                      (3.0, 3.0, 0.0, 0.14, 0.32, 0.68, 0.86, 1.0),
                      (0.5, 0.7, 0.2), (320, 60, 90), (50, 40, 130), (0.44, 0.47, 0.53, 0.56)),
    "rainbow-finale": ground(RAINBOW, (240, 40, 18), (60, 100, 220), (260, 30, 40), (1.2, 3.0),
                             (4.0, 3.0, 0.0, 0.14, 0.32, 0.68, 0.86, 1.0),
                             (0.5, 0.7, 0.22), (280, 60, 90), (45, 50, 150), (0.44, 0.47, 0.53, 0.56)),
    "wormhole": tunnel(WORMHOLE, (265, 80, 35), (285, 90, 220), (260, 70, 20)),
    "singularity": tunnel(SINGULARITY, (0, 0, 3), (35, 90, 300), (30, 60, 15)),
    "unknown": tunnel(UNKNOWN, (160, 60, 15), (150, 100, 220), (160, 50, 15)),
    "fissure": tunnel(FISSURE, (350, 70, 20), (350, 100, 260), (350, 60, 18)),
    "hyperspace": tunnel(HYPERSPACE, (220, 60, 20), (205, 30, 300), (220, 40, 25)),
    "square-wormhole": tunnel(SQUARE_WORMHOLE, (190, 80, 25), (180, 100, 240), (190, 60, 20)),
    "triangle-unknown": tunnel(TRIANGLE_UNKNOWN, (100, 70, 20), (80, 100, 230), (100, 60, 18)),
    "diamond-fissure": tunnel(DIAMOND_FISSURE, (300, 60, 25), (310, 90, 260), (300, 50, 20)),
    "rectangle-fissure": tunnel(RECTANGLE_FISSURE, (30, 80, 25), (25, 100, 260), (30, 60, 20)),
    "hexagon-fissure": tunnel(HEXAGON_FISSURE, (50, 70, 25), (48, 100, 280), (45, 60, 20)),
}  # fmt: skip

# The journey: (first level, look). A stay lasts until the next entry's first level.
JOURNEY = [
    (1, "grid"),
    (5, "grassland"),
    (9, "wormhole"),
    (10, "ocean"),
    (14, "desert"),
    (18, "square-wormhole"),
    (19, "tropical"),
    (23, "canyon"),
    (27, "hyperspace"),
    (28, "arctic"),
    (32, "swamp"),
    (36, "singularity"),
    (37, "volcanic"),
    (41, "abyss"),
    (44, "unknown"),
    (45, "grassland-autumn"),
    (49, "fissure"),
    (50, "rainbow"),
    (54, "ocean-night"),
    (57, "triangle-unknown"),
    (58, "desert-dusk"),
    (62, "canyon-ochre"),
    (65, "diamond-fissure"),
    (66, "arctic-aurora"),
    (71, "rectangle-fissure"),
    (72, "swamp-night"),
    (75, "wormhole"),
    (76, "tropical-sunset"),
    (79, "hexagon-fissure"),
    (80, "volcanic-eruption"),
    (84, "hyperspace"),
    (85, "abyss-violet"),
    (88, "singularity"),
    (89, "grid-return"),
    (93, "square-wormhole"),
    (94, "ocean-storm"),
    (97, "diamond-fissure"),
    (98, "rainbow-finale"),
]


def look_for(level):
    name = None
    for first, look in JOURNEY:
        if first <= level:
            name = look
    return name, LOOKS[name]
