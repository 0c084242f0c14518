#include "game/scene/GameScene.h"

#include "engine/core/Scene.h"
#include "game/frame/GameManager.h"

namespace quill::GameScene {

ObjectTemplate GameManagerTemplate() {
    return {"GameManager", [](Scene& scene, GameObject* parent) {
                GameObject* object = scene.CreateObject("GameManager", parent);
                object->AddComponent<GameManager>();
                return object;
            }};
}

GameObject* Build(Scene& scene) {
    ObjectTemplate game{"Game", [](Scene& scene, GameObject* parent) {
                            GameObject* root = scene.CreateObject("Game", parent);
                            scene.Instantiate(GameManagerTemplate(), root);
                            return root;
                        }};
    scene.RegisterTemplate(GameManagerTemplate());
    return scene.Instantiate(game);
}

} // namespace quill::GameScene
