// Material: a shader name plus named properties (floats, ints, colours, vectors, textures). The
// property names ("MainColor", "GlowColor", "FresnelPower", ...) are the interface between the
// game and the shaders. Renderers share a material or own a per-object copy (see Renderer).
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quill {

class Texture;

class Material {
public:
    explicit Material(std::string shaderName = "Unlit");

    std::string name;
    const std::string& ShaderName() const { return shader; }

    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int32_t value);
    void SetColor(std::string_view property, const Color& value);
    void SetVector(std::string_view property, const Vector4& value);
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> value);

    /// The stored value, or the type's zero (black for colours, null for textures) when the
    /// property is absent or of another type.
    float GetFloat(std::string_view property) const;
    int32_t GetInt(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    Vector4 GetVector(std::string_view property) const;
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    /// Changes on every modification (backends re-upload uniforms when it does).
    uint64_t Version() const { return version; }

    /// A copy with the same shader and properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    using Value = std::variant<float, int32_t, Color, Vector4, std::shared_ptr<const Texture>>;
    void Set(std::string_view property, Value value);
    const Value* Find(std::string_view property) const;

    std::string shader;
    std::vector<std::pair<std::string, Value>> properties;
    uint64_t version = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace quill
