// GlProgram: a linked vertex + fragment shader pair. Shader texts are written once in the
// common subset of GLSL 3.30 core and GLSL ES 3.00; the version header (and ES's precision
// lines) is put in front here, for the context in use.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

class GlProgram {
public:
    /// Compiles and links; the failure names the program and carries the driver's log.
    static Result<GlProgram> Build(std::string_view name, std::string_view vertexSource,
                                   std::string_view fragmentSource, bool es);
    /// The header that the shader texts are compiled after.
    static std::string VersionHeader(bool es);

    GlProgram() = default;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    uint32_t Id() const { return id; }
    void Use() const;
    /// The uniform's location (−1 when the shader has none of that name); looked up once.
    int Uniform(const char* name);

private:
    explicit GlProgram(uint32_t id) : id(id) {}
    uint32_t id = 0;
    std::vector<std::pair<std::string, int>> locations;
};

} // namespace quill
