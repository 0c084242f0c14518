/*
 * Implements the scene tree: moving, ordering, searching and activating objects. Each object is
 * owned by one unique_ptr, in its parent's children or in the scene's roots, and the raw parent
 * pointer must name that same place. SetParent and SetActive remember activeInHierarchy, let Scene
 * refresh it, and notify the scene only if this object's value changed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace quill {

GameObject::GameObject(Scene& scene, std::string name) : name(std::move(name)), scene(scene), transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent)
        return;
    // A cycle would leave the subtree owning itself, out of reach of the scene's roots.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Cannot parent '" + name + "' under its own descendant '" + newParent->name + "'");
        return;
    }
    // Read under the old parent, since both are written back after the move.
    Vector3 worldPosition = transform.Position();
    Quaternion worldRotation = transform.Rotation();
    bool wasActive = activeInHierarchy;

    auto& from = parent ? parent->children : scene.roots;
    auto found = std::find_if(from.begin(), from.end(), [this](const auto& child) { return child.get() == this; });
    assert(found != from.end() && "object missing from its parent's children");
    // Holds ownership between the two lists, so erasing the emptied slot does not destroy this
    // object.
    std::unique_ptr<GameObject> self = std::move(*found);
    from.erase(found);
    (newParent ? newParent->children : scene.roots).push_back(std::move(self));
    parent = newParent;

    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
    }
    Scene::RefreshActiveInHierarchy(*this);
    if (wasActive != activeInHierarchy)
        scene.OnActivationChanged(*this, activeInHierarchy);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children[static_cast<size_t>(index)].get();
}

int GameObject::SiblingIndex() const {
    const auto& siblings = parent ? parent->children : scene.roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent ? parent->children : scene.roots;
    int current = SiblingIndex();
    if (current < 0)
        return;
    // This object is in the list, so the clamp range is never empty. The target is the final
    // position, counted after the erase: in [A, B, C, D], moving A to 2 leaves [B, C, D], and the
    // insert gives [B, C, A, D].
    int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto& siblings = parent ? parent->children : scene.roots;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName)
            return child.get();
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* current = this;
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        // Takes the first child with this name and never backtracks to a later sibling of the same
        // name.
        current = current->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this object, which gives null.
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* object = parent; object; object = object->parent)
        if (object == &ancestor)
            return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active)
        return;
    bool wasActive = activeInHierarchy;
    activeSelf = active;
    Scene::RefreshActiveInHierarchy(*this);
    if (wasActive != activeInHierarchy)
        scene.OnActivationChanged(*this, activeInHierarchy);
}

bool GameObject::IsPendingDestroy() const {
    // The flag may sit on an ancestor, so the whole chain is checked.
    for (const GameObject* object = this; object; object = object->parent)
        if (object->pendingDestroy)
            return true;
    return false;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Set before the scene is told, so the component already knows its object by then.
    added.gameObject = this;
    components.push_back(std::move(component));
    scene.OnComponentAdded(*this, added);
}

} // namespace quill
