// The level and level shape templates with their scene values: where the quadrants sit on a
// portrait phone screen around the sun, how large shapes are, and how outlines and trails look.
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace quill::LevelTemplates {

/// One waypoint marker (a Waypoint, nothing drawn).
ObjectTemplate WaypointTemplate();
/// One level shape with its generator, renderers, filler, outline collider, waypoint container
/// and the places of its tracer, chaser, referee, explosion and hint.
ObjectTemplate LevelShapeTemplate();
/// One level: the Level, its referee, and its quadrants in the order the level expects: four
/// standard quadrants, then the boss quadrant, then the quadrant of moving levels.
ObjectTemplate LevelTemplate();

} // namespace quill::LevelTemplates
