#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <typeindex>
#include <typeinfo>

namespace quill {

Object::~Object() {
    if (alive)
        *alive = false;
}

std::string_view Object::TypeName() const { return ShortTypeName(typeid(*this)); }

std::string Object::Identity() const {
    std::string text(TypeName());
    text += '#';
    text += std::to_string(instanceId);
    return text;
}

const std::shared_ptr<bool>& Object::AliveToken() const {
    if (!alive)
        alive = std::make_shared<bool>(true);
    return alive;
}

std::string_view ShortTypeName(const std::type_info& type) {
    // Demangling is slow, so each type is demangled once; entries are never removed, so the
    // returned views stay valid.
    static std::mutex mutex;
    static std::map<std::type_index, std::string> names;
    std::lock_guard lock(mutex);
    auto found = names.find(type);
    if (found != names.end())
        return found->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Keep the last component of a qualified name, ignoring template arguments.
    size_t templateStart = name.find('<');
    size_t cut = name.rfind("::", templateStart == std::string::npos ? std::string::npos : templateStart);
    if (cut != std::string::npos)
        name = name.substr(cut + 2);
    return names.emplace(type, std::move(name)).first->second;
}

} // namespace quill
