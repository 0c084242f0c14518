/*
 * Keeps a material's properties as name and variant pairs. The typed setters all go through Set,
 * which overwrites the entry of that name or appends one, so a name occurs once. The typed getters
 * pass what Find returns to ValueOr, which settles absent and mismatched entries. Each Set raises
 * the version, by which a reader can tell that cached values are out of date.
 */
#include "engine/render/Material.h"

namespace quill {

namespace {

// The stored T, or `fallback` when the property is absent or holds another type.
template <class T, class Value>
T ValueOr(const Value* found, T fallback) {
    // No conversion between types: after SetInt("X", 2), GetFloat("X") gives 0, not 2.
    const T* typed = found ? std::get_if<T>(found) : nullptr;
    return typed ? *typed : fallback;
}

} // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

// A material has a handful of properties, so a flat vector searched in order beats a map.
void Material::Set(std::string_view property, Value value) {
    for (auto& [key, stored] : properties) {
        if (key == property) {
            // The new value may be of another type, which then replaces the old one.
            stored = std::move(value);
            ++version;
            return;
        }
    }
    properties.emplace_back(std::string(property), std::move(value));
    ++version;
}

// The pointer leads into the vector, so a later Set that appends may invalidate it.
const Material::Value* Material::Find(std::string_view property) const {
    for (const auto& [key, stored] : properties)
        if (key == property)
            return &stored;
    return nullptr;
}

void Material::SetFloat(std::string_view property, float value) { Set(property, value); }
void Material::SetInt(std::string_view property, int32_t value) { Set(property, value); }
void Material::SetColor(std::string_view property, const Color& value) { Set(property, value); }
void Material::SetVector(std::string_view property, const Vector4& value) { Set(property, value); }
void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> value) {
    Set(property, std::move(value));
}

float Material::GetFloat(std::string_view property) const { return ValueOr(Find(property), 0.0f); }

int32_t Material::GetInt(std::string_view property) const { return ValueOr(Find(property), int32_t{0}); }

Color Material::GetColor(std::string_view property) const { return ValueOr(Find(property), Color::Black()); }

Vector4 Material::GetVector(std::string_view property) const { return ValueOr(Find(property), Vector4(0.0f)); }

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
    return ValueOr(Find(property), std::shared_ptr<const Texture>());
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

std::shared_ptr<Material> Material::Clone() const {
    // Copies the version too, and shares the textures rather than duplicating them.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

} // namespace quill
