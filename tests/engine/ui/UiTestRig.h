// UiRig: a headless scene for interface tests: scripted input, the interface and the collider
// pointer systems (in the game's order), a main camera for colliders, and one canvas with the
// default 1080 × 1920 reference on a 720 × 1280 screen (two thirds of a pixel per canvas unit).
// (Either order of the two pointer systems works; tests may swap them.) Widgets are found by name and pressed at their
// screen rect's centre, as a script would.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PointerEvents.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {

class UiRig {
public:
    ScriptedInput script; // outlives the scene
    SceneFixture fixture;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;

    /// With `interfaceSystemFirst` off the collider pointer system is added before the interface's.
    explicit UiRig(Vector2 screen = {720.0f, 1280.0f}, bool interfaceSystemFirst = true) {
        Scene& scene = fixture.GetScene();
        scene.AddSystem<InputSystem>(&script);
        if (!interfaceSystemFirst)
            scene.AddSystem<PointerEventSystem>(&Camera::MainPointerRay);
        ui = &scene.AddSystem<UiSystem>();
        if (interfaceSystemFirst)
            scene.AddSystem<PointerEventSystem>(&Camera::MainPointerRay);
        ui->SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        GameObject* eye = fixture.CreateObject("Camera");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<Camera>();
        camera->isMain = true;
        camera->SetPixelSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        canvas = fixture.CreateObject("Canvas")->AddComponent<Canvas>();
    }

    GameObject* Root() { return &canvas->GetGameObject(); }

    /// A rect of `size` centred on `position` from its parent's centre.
    RectTransform* Add(const std::string& name, Vector2 size, Vector2 position = {0.0f, 0.0f},
                       GameObject* parent = nullptr) {
        RectTransform* rect = RectTransform::Create(fixture.GetScene(), name, parent ? parent : Root());
        rect->Place({0.5f, 0.5f}, size, position);
        return rect;
    }
    Image* AddImage(const std::string& name, Vector2 size, Vector2 position = {0.0f, 0.0f},
                    GameObject* parent = nullptr) {
        return Add(name, size, position, parent)->GetGameObject().AddComponent<Image>();
    }
    /// An image with a button that counts its clicks in `clicks`.
    Button* AddButton(const std::string& name, int& clicks, Vector2 size = {300.0f, 120.0f},
                      Vector2 position = {0.0f, 0.0f}, GameObject* parent = nullptr) {
        GameObject& object = AddImage(name, size, position, parent)->GetGameObject();
        auto* button = object.AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    /// The screen point at the centre of the widget named `name`, laid out now.
    Vector2 CentreOf(const std::string& name) {
        GameObject* object = fixture.GetScene().FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
        if (!rect)
            return {0.0f, 0.0f};
        ui->Layout();
        return rect->ScreenRect().Center();
    }
    /// Press at `point`, one frame, release, one frame.
    void Tap(Vector2 point) {
        script.Press(point);
        fixture.Step();
        script.Release();
        fixture.Step();
    }
    void TapByName(const std::string& name) { Tap(CentreOf(name)); }
    /// Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        script.Press(from);
        fixture.Step();
        for (int i = 1; i <= steps; ++i) {
            script.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            fixture.Step();
        }
        script.Release();
        fixture.Step();
    }
};

} // namespace quill
