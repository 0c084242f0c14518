// GameObject: a named scene object with an active flag, a parent, ordered children, a
// Transform and components. The scene owns root objects; objects own their children and
// components. Create objects through Scene::CreateObject or Scene::Instantiate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quill {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;

    Scene& GetScene() const { return scene; }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    // Hierarchy ---------------------------------------------------------------------------------
    GameObject* Parent() const { return parent; }
    /// Moves this object under `newParent` (null: to the scene root) as its last child. With
    /// `worldPositionStays` the world position and rotation are kept. Activation follows the new
    /// parent (OnEnable / OnDisable run when "active in hierarchy" changes).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    /// The child at `index` in child order; null when out of range.
    GameObject* Child(int index) const;
    GameObject* FirstChild() const { return Child(0); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The first direct child named `childName`, or null.
    GameObject* FindChild(std::string_view childName) const;
    /// A descendant by slash-separated path of names ("Panel/Buttons/Play"), or null.
    GameObject* FindPath(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    // Activation --------------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // Components --------------------------------------------------------------------------------
    /// Adds a component. Outside Instantiate it is awoken and enabled at once when the object is
    /// active; inside, Instantiate does that when the whole hierarchy is built.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    /// This object's component of type T, or the first in its children (depth first, in child
    /// order); inactive objects are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// This object's component of type T or the nearest ancestor's.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Lifetime ----------------------------------------------------------------------------------
    /// True once Scene::Destroy was called on this object or an ancestor; it stays valid until
    /// the end of the frame.
    bool IsPendingDestroy() const;
    /// Recorded for objects that outlive scene changes (the game has one scene).
    void SetSurvivesSceneChange(bool survives) { survivesSceneChange = survives; }
    bool SurvivesSceneChange() const { return survivesSceneChange; }

private:
    friend class Scene;

    void AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    static void CollectInChildren(const GameObject& object, std::vector<T*>& out, bool includeInactive);

    Scene& scene;
    Transform transform;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true; // kept up to date on every activation or parent change
    bool pendingDestroy = false;
    bool underConstruction = false; // built inside Instantiate, lifecycle not yet run
    bool survivesSceneChange = false;
};

// Template definitions ----------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components)
        if (auto* typed = dynamic_cast<T*>(component.get()))
            return typed;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (const auto& child : children) {
        if (!includeInactive && !child->activeSelf)
            continue;
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    GetComponentsInChildren(found, includeInactive);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    if (includeInactive || ActiveInHierarchy())
        CollectInChildren(*this, out, includeInactive);
}

template <class T>
void GameObject::CollectInChildren(const GameObject& object, std::vector<T*>& out, bool includeInactive) {
    for (const auto& component : object.components)
        if (auto* typed = dynamic_cast<T*>(component.get()))
            out.push_back(typed);
    for (const auto& child : object.children)
        if (includeInactive || child->activeSelf)
            CollectInChildren(*child, out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->parent)
        if (T* found = object->GetComponent<T>())
            return found;
    return nullptr;
}

} // namespace quill
