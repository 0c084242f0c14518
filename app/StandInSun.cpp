/*
 * Builds a sphere of radius 1 from rings of points and puts it, scaled up and with a glowing
 * material, on a new scene object. Add is the way in: it takes the mesh from SphereMesh, which
 * lays out the points first and then lets AddTriangle settle the winding of each face.
 */
#include "app/StandInSun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <vector>

namespace quill::StandInSun {

namespace {

// Behind the shapes' plane (z = 0) as seen from the camera at z = −12, under the boss region.
const Vector3 Position{0.0f, 0.0f, 2.0f};
constexpr float Radius = 1.6f;
constexpr int Rings = 24;
constexpr int Segments = 48;
// A warm disc turning deeper orange across, with a hot rim above 1 that glows.
const Color CoreColor{1.1f, 0.45f, 0.08f, 1.0f};
const Color EdgeColor{0.8f, 0.16f, 0.03f, 1.0f};
const Color RimColor{4.0f, 1.3f, 0.25f, 1.0f};
constexpr float RestFresnelPower = 5.0f;
constexpr float GradientRotation = 60.0f;

// Takes the corners in either turn and swaps two if the normal points inwards. The corners' sum
// points outwards because the sphere is centred on the origin. Corners (1,0,0), (0,1,0), (0,0,1)
// give normal (1,1,1) and product 3, so they stay.
void AddTriangle(std::vector<int32_t>& indices, const std::vector<Vector3>& vertices, int32_t a, int32_t b, int32_t c) {
    // Outward-facing when the corners turn clockwise seen from outside.
    const Vector3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(normal, vertices[a] + vertices[b] + vertices[c]) < 0.0f)
        std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

} // namespace

// Both counts are divided by and must be above 0. With 24 and 48 there are 25 rows of 49 points,
// 1225 in all, and 2208 triangles.
MeshPtr SphereMesh(int rings, int segments) {
    std::vector<Vector3> vertices;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = Math::Pi * static_cast<float>(ring) / static_cast<float>(rings);
        // The last point of a row repeats the first one's place, so the faces close the circle
        // without wrapping an index.
        for (int segment = 0; segment <= segments; ++segment) {
            const float azimuth = 2.0f * Math::Pi * static_cast<float>(segment) / static_cast<float>(segments);
            vertices.emplace_back(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                  std::sin(polar) * std::sin(azimuth));
        }
    }
    std::vector<int32_t> indices;
    const int32_t row = segments + 1;
    for (int32_t ring = 0; ring < rings; ++ring) {
        for (int32_t segment = 0; segment < segments; ++segment) {
            const int32_t a = ring * row + segment, b = a + 1, c = a + row, d = c + 1;
            // At the poles a row's points coincide, so one triangle of each cell there would have
            // no area and is left out.
            if (ring > 0)
                AddTriangle(indices, vertices, a, b, c);
            if (ring < rings - 1)
                AddTriangle(indices, vertices, b, d, c);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "StandInSunSphere";
    // Set first, because the next call moves the points away.
    mesh->SetNormals(vertices); // a unit sphere's points are its normals
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

GameObject* Add(Scene& scene) {
    GameObject* sun = scene.CreateObject("StandInSun");
    sun->GetTransform().SetPosition(Position);
    sun->GetTransform().SetLocalScale(Vector3(Radius));
    sun->AddComponent<MeshFilter>()->SetMesh(SphereMesh(Rings, Segments));
    auto material = std::make_shared<Material>("Sun");
    material->name = "StandInSun";
    material->SetColor("MainColor", CoreColor);
    material->SetColor("SecondaryColor", EdgeColor);
    material->SetColor("GlowColor", RimColor);
    material->SetFloat("FresnelPower", RestFresnelPower);
    material->SetFloat("Rotation", GradientRotation);
    material->SetInt("DimBackFace", 1);
    sun->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return sun;
}

} // namespace quill::StandInSun
