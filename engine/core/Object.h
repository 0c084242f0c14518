// Object: the base of scene objects and components. Gives every object a short stable identity
// ("LevelShape#12") for logs and event traces, and checked references (Ref<T>) that turn empty
// when the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quill {

class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique within a scene, assigned in creation order (so the same run gives the same ids).
    uint32_t InstanceId() const { return instanceId; }
    /// The most-derived class name without namespaces ("LevelShape").
    std::string_view TypeName() const;
    /// "TypeName#id", the form used in logs and event traces.
    std::string Identity() const;

    /// The liveness token shared with Ref<T>; made on first use so unreferenced objects pay nothing.
    const std::shared_ptr<bool>& AliveToken() const;

protected:
    void SetInstanceId(uint32_t id) { instanceId = id; }
    friend class Scene;

private:
    uint32_t instanceId = 0;
    mutable std::shared_ptr<bool> alive;
};

/// Demangled class name of a type, without namespaces.
std::string_view ShortTypeName(const std::type_info& type);

/// A reference that outlives frames safely: Get() is null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object)
        : object(object), token(object ? std::weak_ptr<bool>(object->AliveToken()) : std::weak_ptr<bool>()) {}

    T* Get() const { return object && !token.expired() ? object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* object = nullptr;
    std::weak_ptr<bool> token;
};

} // namespace quill
