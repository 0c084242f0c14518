// The online services in the game scene: the leaderboard, achievement, analytics and review
// controllers, the two SDK starters, the usage-statistics choice with its switch on the settings
// panel, and the social links with their three buttons on the main menu. Also the systems that
// deliver the outside services' answers once per frame. Built after the screens, whose panels
// it adds to.
#pragma once

namespace quill {

class GameObject;
class Scene;

namespace ServicesAssembly {

/// Builds the services' objects under `root` and adds their systems to `scene`.
void Build(Scene& scene, GameObject* root);

} // namespace ServicesAssembly
} // namespace quill
