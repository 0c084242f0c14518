// Shape pieces: the segment and joint templates that ShapeRenderer lays out along a polyline,
// their shared meshes and the default piece sizes of the game's outlines and trails.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace quill {

class ShapeRenderer;

namespace ShapePieces {

/// Sides of the segment prism; enough to read as round at outline thickness.
inline constexpr int SegmentSides = 8;
/// Segment thickness (x and z) and half-length factor (y) of an outline or trail.
inline const Vector3 DefaultSegmentScale{0.06f, 1.0f, 0.06f};
/// Joints a little thicker than the segments so corners read as rounded.
inline const Vector3 DefaultJointScale{0.08f, 0.08f, 0.08f};
/// The start point stands out as the place to put the finger.
inline const Vector3 DefaultStartJointScale{0.2f, 0.2f, 0.2f};

/// An 8-sided prism of unit thickness spanning −1..+1 along y, flat-shaded, with caps; made
/// once and shared by every segment (do not modify).
MeshPtr SegmentMesh();
/// An octahedron of unit size (corners at ±0.5 on each axis), flat-shaded; made once and shared
/// by every joint (do not modify).
MeshPtr JointMesh();

/// "ShapeSegment": a mesh filter with SegmentMesh and a mesh renderer without material (the
/// shape renderer gives it its ShapeMaterial).
ObjectTemplate SegmentTemplate();
/// "ShapeJoint": the same with JointMesh.
ObjectTemplate JointTemplate();

/// Gives `renderer` both templates, the default sizes and `material` as ShapeMaterial.
void Configure(ShapeRenderer& renderer, MaterialPtr material);

} // namespace ShapePieces
} // namespace quill
