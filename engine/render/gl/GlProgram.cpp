/*
 * Turns a pair of shader texts into a linked GL program and owns its handle until destruction.
 * Build compiles the vertex stage, then the fragment stage, links them, and returns either the
 * program or a failure text with the driver's log. Moving hands the handle and its cached uniform
 * locations over together, so one object at a time deletes the program. A GL context must be
 * current for everything here but a cached Uniform hit or work on an empty object.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

namespace quill {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null, so a 20-character log needs 21 bytes. With no
    // log the buffer still holds one null, and the c_str() return then yields an empty string and
    // drops that terminator in the other cases.
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.c_str();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.c_str();
}

// The shader, or 0 with `error` set.
GLuint Compile(GLenum stage, const std::string& header, std::string_view body, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // Header and body go in as two pieces with explicit lengths, so the body need not be
    // null-terminated and nothing is joined first.
    const char* parts[] = {header.c_str(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::string GlProgram::VersionHeader(bool es) {
    // GLSL wants #version ahead of any other code, so the header has to be the first piece. Each
    // variant ends in a newline, which starts the body on its own line.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

Result<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertexSource,
                                   std::string_view fragmentSource, bool es) {
    const std::string header = VersionHeader(es);
    std::string error;
    GLuint vertex = Compile(GL_VERTEX_SHADER, header, vertexSource, error);
    // A failed vertex stage skips the fragment stage, so `error` keeps the first failure.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, header, fragmentSource, error) : 0;
    if (!fragment) {
        // Deleting shader 0 is ignored by GL, so this one call serves both failure cases.
        glDeleteShader(vertex);
        return Result<GlProgram>::Failure("Shader " + std::string(name) + ", " + error);
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program, so from here
    // on the program is the single handle to release.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = ProgramLog(program);
        glDeleteProgram(program);
        return Result<GlProgram>::Failure("Shader " + std::string(name) + " does not link: " + log);
    }
    return GlProgram(program);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id(std::exchange(other.id, 0)), locations(std::move(other.locations)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        // The program held so far is released before the new handle is taken, else it would leak.
        if (id)
            glDeleteProgram(id);
        id = std::exchange(other.id, 0);
        locations = std::move(other.locations);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id)
        glDeleteProgram(id);
}

void GlProgram::Use() const { glUseProgram(id); }

int GlProgram::Uniform(const char* name) {
    for (const auto& [known, location] : locations)
        if (known == name)
            return location;
    int location = glGetUniformLocation(id, name);
    // A location of −1 is cached too, so a missing name costs one driver query. The cache holds
    // for this link only, which is why moves carry it along with the id.
    locations.emplace_back(name, location);
    return location;
}

} // namespace quill
