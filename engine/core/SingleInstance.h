// SingleInstance<T>: the single-instance rule for controllers. The first T to awake becomes
// T::Instance; a later one destroys its own object at once and runs nothing else. Instance is
// cleared when its object is destroyed.
//
//   class LevelController : public SingleInstance<LevelController> { ... };
#pragma once

#include "engine/core/Component.h"

namespace quill {

template <class T>
class SingleInstance : public Component {
public:
    static inline T* Instance = nullptr;

protected:
    bool ClaimInstance() override {
        if (Instance != nullptr)
            return false;
        Instance = static_cast<T*>(this);
        return true;
    }
    void ReleaseInstance() override {
        if (Instance == static_cast<T*>(this))
            Instance = nullptr;
    }
};

} // namespace quill
