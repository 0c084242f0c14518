/*
 * Places the sun's live panels along their normals by a ping-pong blend that speeds up. Execute
 * resets the state and borrows the panel list, Update moves the panels while canMove is set, and
 * Stop puts them back.
 */
#include "game/world/MoveInOutSunEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/world/ExplodeSunPanel.h"

namespace quill {

void MoveInOutSunEffect::Execute() {
    explodeSunPanel = GetGameObject().GetComponent<ExplodeSunPanel>();
    canMove = true;
    t = 0.0f;
    currentSpeed = Speed;
    // Points into the ExplodeSunPanel component, so it is valid only while that component lives.
    panels = explodeSunPanel ? &explodeSunPanel->Panels() : nullptr;
}

void MoveInOutSunEffect::Stop() {
    currentSpeed = 0.0f;
    canMove = false;
    t = 0.0f;
    // Without an Execute that found a panel component there is nothing to put back.
    if (!panels)
        return;
    for (GameObject* panel : *panels)
        panel->GetTransform().SetLocalPosition(Vector3(0.0f));
}

void MoveInOutSunEffect::Update() {
    if (!canMove || !panels)
        return;
    // When t * currentSpeed is 1.3, PingPong gives 0.7; at an amplitude of 1 and the default
    // MaxSpread the panels then stand 0.0035 out.
    const float k = Math::Clamp01(Math::PingPong(t * currentSpeed, 1.0f)) * AccessibilitySettings::MotionAmplitude();
    const Vector3 sunPosition = GetTransform().Position();
    for (GameObject* panel : *panels) {
        auto* filter = panel->GetComponent<MeshFilter>();
        const MeshPtr& mesh = filter ? filter->GetSharedMesh() : nullptr;
        if (!mesh || mesh->Normals().empty())
            continue;
        // The first corner's normal: the panel's own outward direction, in the sun's space.
        const Vector3 normal = GetTransform().TransformDirection(mesh->Normals()[0]);
        // Set from the sun's position every time, so offsets never add up and the panels follow a
        // moving sun.
        panel->GetTransform().SetPosition(sunPosition + Math::Normalize(normal) * (MaxSpread * k));
    }
    currentSpeed += Acceleration;
    t += Time::deltaTime();
}

} // namespace quill
