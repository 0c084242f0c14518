// ExplodeSunPanel: cuts the sun's mesh into one scene object per triangle (a panel) that draws
// in the sun's place, and blows panels off the sun with a physics explosion: a few at the end of
// every level's sun effect, many when a sun is built for a later level, all of them when the
// game is won or the sun goes supernova.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Math.h"

#include <functional>
#include <vector>

namespace quill {

class Mesh;
class MeshFilter;
class MeshRenderer;

class ExplodeSunPanel : public Component {
public:
    /// Seconds a blown-off panel flies before it is destroyed.
    static constexpr float PanelLifetime = 5.0f;
    /// Strength of one panel's blast, drawn as an integer in [min, max).
    static constexpr int32_t MinExplosionForce = 1000;
    static constexpr int32_t MaxExplosionForce = 7500;
    /// The blast radius per unit of the sun's local scale x.
    static constexpr float ExplosionRadiusPerScale = 5.0f;

    /// The sun's mesh; rewritten by Init. Set in the scene.
    MeshFilter* SunMeshFilter = nullptr;
    /// One panel: a mesh renderer, a mesh filter and a rigid body (disabled until the panel is
    /// blown off). Set in the scene.
    ObjectTemplate PanelTemplate;
    /// The sun's vertices after splitting, one per triangle corner.
    std::vector<Vector3> newVertices;

    /// Splits the sun's mesh, builds a panel per triangle, hides the sun's own renderer, then
    /// calls `callback` (if any), all before returning.
    void Init(const std::function<void()>& callback);
    /// Blows off `numPanels` random panels at once, after reseeding the shared random generator
    /// with `seed` when it is above 0. Surplus requests find no panel and do nothing.
    void ExplodeRandomPanel(int32_t numPanels, int32_t seed);
    /// The same one panel per frame; `seed` is not used. No sound.
    Sequence ExplodeRandomPanels(int32_t numPanels, int32_t seed = 0);
    /// Blows off every panel, a staggered batch of nine more each frame. No sound.
    Sequence ExplodeAllPanels();
    /// The live panels in triangle order; a panel leaves the moment it is blown off.
    const std::vector<GameObject*>& Panels() const { return panels; }

protected:
    void Awake() override;

private:
    void SplitSunMesh();
    void AddPanel(const Mesh& sunMesh, size_t firstCorner);
    void StartRandomPanelBlowOff();
    Sequence DestroyAndAnimateRandomPanel(int32_t index);
    void BlowOff(GameObject& panel, const Vector3& centre, float force);

    /// SFXController.PlayPanelExplosion.
    void PlayPanelExplosion();

    MeshRenderer* meshRenderer = nullptr;
    std::vector<GameObject*> panels;
};

} // namespace quill
