/*
 * Generates the two small meshes that outlines and trails are made of, a prism for segments and an
 * octahedron for joints, and wraps them in templates. Both meshes go through FlatMeshBuilder,
 * which fixes winding and normals, so the shape code can list corners in either direction.
 * Configure hands the templates, default scales and material to a ShapeRenderer; a mesh is built
 * when first asked for and then shared by later pieces.
 */
#include "game/scene/ShapePieces.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/shapes/ShapeRenderer.h"

#include <cmath>
#include <vector>

namespace quill::ShapePieces {

namespace {

constexpr float HalfThickness = 0.5f;
// The prism runs from -1 to +1, so a y scale equal to half the wanted length gives the right
// segment: scale 1.5 makes it 3 long.
constexpr float HalfLength = 1.0f;

// Flat-shaded triangles: each gets its own three vertices with the face normal. Triangles are
// turned to face away from `centre`, wound clockwise seen from outside, as the renderer expects.
class FlatMeshBuilder {
public:
    explicit FlatMeshBuilder(const Vector3& centre) : centre(centre) {}

    // Compares the face normal with the direction from `centre` to the triangle's middle and swaps
    // two corners if they disagree. For the joint's up, +x, +z face the cross product is (-0.25,
    // -0.25, -0.25) against a middle of about (0.17, 0.17, 0.17), so it is swapped. This needs
    // `centre` to lie inside a convex shape.
    void Triangle(const Vector3& a, Vector3 b, Vector3 c) {
        Vector3 normal = glm::cross(b - a, c - a);
        if (glm::dot(normal, (a + b + c) / 3.0f - centre) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        normal = Math::Normalize(normal);
        for (const Vector3& corner : {a, b, c}) {
            indices.push_back(static_cast<int32_t>(vertices.size()));
            vertices.push_back(corner);
            normals.push_back(normal);
        }
    }
    // Corners must go round the edge in order, since the quad is split along a-c.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Moves the arrays into the mesh, so a builder makes one mesh only.
    MeshPtr Build(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }

private:
    Vector3 centre;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int32_t> indices;
};

// Side 0 lies on +x and side 2, a quarter turn on, at +z.
Vector3 Rim(int side, float y) {
    const float angle = static_cast<float>(side) / static_cast<float>(SegmentSides) * 2.0f * Math::Pi;
    return {std::cos(angle) * HalfThickness, y, std::sin(angle) * HalfThickness};
}

MeshPtr BuildSegmentMesh() {
    FlatMeshBuilder builder(Vector3(0.0f));
    const Vector3 top(0.0f, HalfLength, 0.0f);
    const Vector3 bottom(0.0f, -HalfLength, 0.0f);
    for (int side = 0; side < SegmentSides; ++side) {
        // Wraps the last side back to side 0 and closes the prism.
        const int next = (side + 1) % SegmentSides;
        builder.Quad(Rim(side, -HalfLength), Rim(next, -HalfLength), Rim(next, HalfLength), Rim(side, HalfLength));
        builder.Triangle(top, Rim(side, HalfLength), Rim(next, HalfLength));
        builder.Triangle(bottom, Rim(side, -HalfLength), Rim(next, -HalfLength));
    }
    return builder.Build("ShapeSegment");
}

MeshPtr BuildJointMesh() {
    FlatMeshBuilder builder(Vector3(0.0f));
    const float r = HalfThickness;
    const Vector3 up(0, r, 0), down(0, -r, 0);
    const Vector3 ring[4] = {{r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}};
    for (int i = 0; i < 4; ++i) {
        builder.Triangle(up, ring[i], ring[(i + 1) % 4]);
        builder.Triangle(down, ring[i], ring[(i + 1) % 4]);
    }
    return builder.Build("ShapeJoint");
}

// Takes the mesh's getter and not the mesh, so nothing is generated until a piece is created.
// `name` is kept as a pointer and must outlive the template; the callers pass literals.
ObjectTemplate PieceTemplate(const char* name, MeshPtr (*meshOf)()) {
    return {name, [name, meshOf](Scene& scene, GameObject* parent) {
                GameObject* piece = scene.CreateObject(name, parent);
                piece->AddComponent<MeshFilter>()->SetMesh(meshOf());
                piece->AddComponent<MeshRenderer>();
                return piece;
            }};
}

} // namespace

MeshPtr SegmentMesh() {
    static const MeshPtr mesh = BuildSegmentMesh();
    return mesh;
}

MeshPtr JointMesh() {
    static const MeshPtr mesh = BuildJointMesh();
    return mesh;
}

ObjectTemplate SegmentTemplate() { return PieceTemplate("ShapeSegment", &SegmentMesh); }

ObjectTemplate JointTemplate() { return PieceTemplate("ShapeJoint", &JointMesh); }

void Configure(ShapeRenderer& renderer, MaterialPtr material) {
    renderer.LineSegmentTemplate = SegmentTemplate();
    renderer.JointTemplate = JointTemplate();
    renderer.shapeScale = DefaultSegmentScale;
    renderer.jointScale = DefaultJointScale;
    renderer.startJointScale = DefaultStartJointScale;
    renderer.ShapeMaterial = std::move(material);
}

} // namespace quill::ShapePieces
