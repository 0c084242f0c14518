// ActionRegistry: the named actions a scene binds to its buttons ("UIController.PlayButtonAction"),
// so that a script, a test or the bot can run exactly what pressing the button runs, by name.
// An action belongs to the component that bound it and is gone once that component is destroyed.
// Main thread only.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Component;

class ActionRegistry {
public:
    /// An action takes the optional integer a button passes (a difficulty index, a level number).
    using Action = std::function<void(std::optional<int32_t>)>;

    /// Binds `name` to `action`, owned by `owner` (a later bind of the same name replaces it).
    static void Bind(Component* owner, std::string name, Action action);
    /// The action bound to `name` whose owner still lives; null otherwise. Valid until the next
    /// Bind or the owner's destruction.
    static const Action* Find(std::string_view name);
    /// Runs the action bound to `name`; false when there is none.
    static bool Run(std::string_view name, std::optional<int32_t> argument = std::nullopt);
    /// Names of the live actions, sorted.
    static std::vector<std::string> Names();
};

} // namespace quill
