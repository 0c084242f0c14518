// ObjectTemplate: a named function that builds a fresh hierarchy with its components and scene
// values under a parent. Scene::Instantiate runs it and then the lifecycle of what it built.
#pragma once

#include <functional>
#include <string>

namespace quill {

class GameObject;
class Scene;

struct ObjectTemplate {
    using Builder = std::function<GameObject*(Scene& scene, GameObject* parent)>;

    std::string name;
    Builder build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace quill
