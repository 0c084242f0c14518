// Journal: a shared list of "who did what" lines for lifecycle and ordering tests, and
// JournalComponent, which writes one line per lifecycle call ("A.Awake").
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace quill {

using Journal = std::vector<std::string>;

class JournalComponent : public Component {
public:
    JournalComponent(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}

    std::function<void()> onAwake;
    std::function<void()> onEnable;
    std::function<void()> onUpdate;
    int updates = 0;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake)
            onAwake();
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable)
            onEnable();
    }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal.push_back(label + "." + what); }
    Journal& journal;
    std::string label;
};

} // namespace quill
