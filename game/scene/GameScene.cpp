#include "game/scene/GameScene.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PointerEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/GameServices.h"
#include "engine/services/RewardedVideoService.h"
#include "engine/services/SdkSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/config/LocalizationController.h"
#include "game/frame/GameManager.h"
#include "game/levels/EndGameController.h"
#include "game/levels/LevelController.h"
#include "game/persistence/PreferencesController.h"
#include "game/persistence/SavedGameController.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/Player.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/scene/AccessibilityTemplates.h"
#include "game/scene/AudioTemplates.h"
#include "game/scene/EffectTemplates.h"
#include "game/scene/LevelTemplates.h"
#include "game/scene/MeterTemplates.h"
#include "game/scene/PowerUpTemplates.h"
#include "game/scene/ReplayTemplates.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/ServicesAssembly.h"
#include "game/scene/ServicesScreensAssembly.h"
#include "game/scene/SunTemplates.h"
#include "game/scene/WorldTemplates.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/UIController.h"
#include "game/services/AdvertisingController.h"
#include "game/tracing/TouchController.h"
#include "game/world/CameraShakeController.h"

namespace quill::GameScene {

ObjectTemplate GameManagerTemplate() {
    return {"GameManager", [](Scene& scene, GameObject* parent) {
                GameObject* object = scene.CreateObject("GameManager", parent);
                object->AddComponent<GameManager>();
                return object;
            }};
}

namespace {

// The main camera looks at the shapes' plane (z = 0) from in front; see LevelTemplates for the
// layout this distance was chosen for.
const Vector3 CameraPosition{0.0f, 0.0f, -12.0f};
constexpr float CameraFieldOfView = 60.0f;
// The fireworks play this long before the game-ending panel opens.
constexpr float GameWonDelay = 4.0f;

Camera* AddMainCamera(Scene& scene, GameObject* parent) {
    GameObject* object = scene.CreateObject("MainCamera", parent);
    object->GetTransform().SetPosition(CameraPosition);
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = CameraFieldOfView;
    camera->isMain = true;
    // The view shakes through the noise on the main camera itself.
    object->AddComponent<CameraNoise>();
    return camera;
}

void AddCameraShakeController(Scene& scene, GameObject* parent, Camera& camera) {
    auto* shake = scene.CreateObject("CameraShakeController", parent)->AddComponent<CameraShakeController>();
    shake->VirtualCamera = camera.GetGameObject().GetComponent<CameraNoise>();
}

void AddEndGameController(Scene& scene, GameObject* parent) {
    // The fireworks object comes with the ambient effects (EffectTemplates).
    scene.CreateObject("EndGameController", parent)->AddComponent<EndGameController>()->Delay = GameWonDelay;
}

void AddLevelController(Scene& scene, GameObject* parent, Camera* camera) {
    auto* controller = scene.CreateObject("LevelController", parent)->AddComponent<LevelController>();
    controller->LevelTemplate = LevelTemplates::LevelTemplate();
    controller->LevelCamera = camera;
}

PowerUpSlot* AddPowerUpSlot(Scene& scene, GameObject* parent, const char* name) {
    GameObject* object = scene.CreateObject(name, parent);
    // Its burst of sparks comes with its face on the gameplay panel (PowerUpTemplates).
    return object->AddComponent<PowerUpSlot>();
}

void AddPowerUpsController(Scene& scene, GameObject* parent) {
    GameObject* object = scene.CreateObject("PowerUpsController", parent);
    auto* controller = object->AddComponent<PowerUpsController>();
    controller->SlotOne = AddPowerUpSlot(scene, object, "SlotOne");
    controller->SlotTwo = AddPowerUpSlot(scene, object, "SlotTwo");
    // Switched on once the player file has been read.
    controller->SlotTwo->GetGameObject().SetActive(false);
}

// The screens sit above the levels, so the scene links the panels the levels open.
template <void (UIController::*Operation)()>
std::function<void()> OnScreens() {
    return [] {
        if (UIController* ui = UIController::Instance)
            (ui->*Operation)();
    };
}

void LinkScreens(Scene& scene, GameObject* root) {
    // The meters fill the gameplay overlay's parents; their controller stays outside the overlay,
    // which is hidden while a level loads.
    MeterTemplates::BuildInto(scene, scene.FindObject("LevelMeterPanel"), scene.FindObject("BossLevelMeterPanel"),
                              scene.FindObject("LevelNumberPanel"), root);
    PowerUpTemplates::Link(scene);
    AudioTemplates::Link(scene);
    SunTemplates::Link(scene);
    EffectTemplates::Link(scene);
    if (LevelController* levels = LevelController::Instance) {
        levels->LevelNumberPanel = scene.FindObject("LevelNumberPanel");
        levels->OpenGameIntroPanelAction = OnScreens<&UIController::OpenGameIntroPanel>();
        levels->CloseGameIntroPanelAction = OnScreens<&UIController::CloseGameIntroPanel>();
        levels->ShowRandomUpsellPanelAction = [](int32_t levelID, std::function<void()> createLevel) {
            if (LevelClearedUpsellController* offers = LevelClearedUpsellController::Instance)
                offers->ShowRandomUpsellPanel(levelID, std::move(createLevel));
            else
                createLevel();
        };
    }
    if (EndGameController* ending = EndGameController::Instance) {
        ending->CloseGameplayPanelAction = OnScreens<&UIController::CloseGameplayPanel>();
        ending->OpenGameEndingPanelAction = OnScreens<&UIController::OpenGameEndingPanel>();
    }
}

} // namespace

GameObject* Build(Scene& scene) {
    ObjectTemplate game{"Game", [](Scene& scene, GameObject* parent) {
                            GameObject* root = scene.CreateObject("Game", parent);
                            scene.Instantiate(GameManagerTemplate(), root);
                            // Early, so that every panel created after it finds its texts.
                            scene.CreateObject("LocalizationController", root)->AddComponent<LocalizationController>();
                            Camera* camera = AddMainCamera(scene, root);
                            scene.CreateObject("StoredDataController", root)->AddComponent<StoredDataController>();
                            AccessibilityTemplates::Build(scene, root);
                            // Before anything that reads the player's choices (the ghost, the settings).
                            scene.CreateObject("PreferencesController", root)->AddComponent<PreferencesController>();
                            scene.CreateObject("Player", root)->AddComponent<Player>();
                            // Before the level controller: a resumed game has its difficulty
                            // back before its level is created.
                            scene.CreateObject("SavedGameController", root)->AddComponent<SavedGameController>();
                            AddPowerUpsController(scene, root);
                            AddCameraShakeController(scene, root, *camera);
                            SunTemplates::Build(scene, root);
                            AddEndGameController(scene, root);
                            AddLevelController(scene, root, camera);
                            WorldTemplates::Build(scene, root);
                            EffectTemplates::Build(scene, root);
                            // After the level controller: a resumed level 1 opens its intro panel
                            // before the effects decide whether to say "ready, go".
                            AudioTemplates::Build(scene, root);
                            scene.CreateObject("TouchController", root)->AddComponent<TouchController>();
                            scene.CreateObject("AdvertisingController", root)->AddComponent<AdvertisingController>();
                            ScreenTemplates::Build(scene, root);
                            ServicesAssembly::Build(scene, root);
                            ServicesScreensAssembly::Build(scene, root);
                            ReplayTemplates::Build(scene, root);
                            return root;
                        }};
    // Without a mixer nothing sounds; the program adds one with its device first.
    if (!scene.GetSystem<AudioSystem>())
        scene.AddSystem<AudioSystem>();
    // Explosion pieces fly in the scene's physics world.
    if (!scene.GetSystem<PhysicsWorld>())
        scene.AddSystem<PhysicsWorld>();
    scene.RegisterTemplate(GameManagerTemplate());
    scene.RegisterTemplate(LevelTemplates::LevelTemplate());
    scene.RegisterTemplate(LevelTemplates::LevelShapeTemplate());
    // Before the input: a video's callbacks, the game services' and the analytics and social SDKs'
    // answers arrive with the other outside services' completions.
    scene.AddSystem<RewardedVideoSystem>();
    scene.AddSystem<GameServicesSystem>();
    scene.AddSystem<SdkSystem>();
    // The pointer: latched once per frame from the source the app, a test or the bot sets.
    scene.AddSystem<InputSystem>();
    scene.AddSystem<PointerEventSystem>(&Camera::MainPointerRay);
    // The interface takes a press before the shapes do.
    scene.AddSystem<UiSystem>();
    GameObject* root = scene.Instantiate(game);
    LinkScreens(scene, root);
    return root;
}

} // namespace quill::GameScene
