#include "engine/core/ActionRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

#include <algorithm>

namespace quill {

namespace {

struct Binding {
    std::string name;
    Ref<Component> owner;
    ActionRegistry::Action action;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

// Bindings of destroyed owners are dropped as they are met, so the list never grows past the
// live actions plus those of one scene.
void DropDead() {
    auto& bindings = Bindings();
    std::erase_if(bindings, [](const Binding& binding) { return !binding.owner; });
}

[[maybe_unused]] const bool registered = ProcessState::KeptByOwner("bound actions", [] {
    DropDead();
    return Bindings().empty();
});

} // namespace

void ActionRegistry::Bind(Component* owner, std::string name, Action action) {
    DropDead();
    auto& bindings = Bindings();
    auto found = std::find_if(bindings.begin(), bindings.end(), [&](const Binding& b) { return b.name == name; });
    if (found != bindings.end())
        *found = Binding{std::move(name), Ref<Component>(owner), std::move(action)};
    else
        bindings.push_back(Binding{std::move(name), Ref<Component>(owner), std::move(action)});
}

const ActionRegistry::Action* ActionRegistry::Find(std::string_view name) {
    for (const Binding& binding : Bindings())
        if (binding.name == name && binding.owner)
            return &binding.action;
    return nullptr;
}

bool ActionRegistry::Run(std::string_view name, std::optional<int32_t> argument) {
    const Action* action = Find(name);
    if (!action)
        return false;
    Action copy = *action; // the action may bind or destroy, which would move the original
    copy(argument);
    return true;
}

std::vector<std::string> ActionRegistry::Names() {
    std::vector<std::string> names;
    for (const Binding& binding : Bindings())
        if (binding.owner)
            names.push_back(binding.name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quill
