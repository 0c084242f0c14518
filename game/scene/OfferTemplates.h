// The panels between levels and their controllers: the level-cleared panel and level 1's sub
// panel with its continue button, the offer panels (the earn-rate offer and the door offer, each
// with a skip button), the power-up and lives pop-ups, the last-life offer's controller and the
// life badges' controllers. Built with the screens, after the gameplay overlay, whose lives chip
// the badges spawn under.
#pragma once

namespace quill {
class GameObject;
class Scene;
} // namespace quill

namespace quill::OfferTemplates {

/// Builds the panels on `canvas` and the controllers under `parent`.
void Build(Scene& scene, GameObject* canvas, GameObject* parent);

} // namespace quill::OfferTemplates
