/*
 * Turns two GLSL sources into one linked program and reports the first failure as text. Build
 * compiles the vertex shader, then the fragment shader, and links only if both compiled; an empty
 * error string carries success from step to step.
 */
#include "render/gl/GlProgram.h"

#include <fmt/format.h>

namespace render {

namespace {

// The version line and, on OpenGL ES, the precisions that desktop GLSL leaves implicit.
#ifdef __EMSCRIPTEN__
constexpr const char* SHADER_PRELUDE = "#version 300 es\n"
                                       "precision highp float;\n"
                                       "precision highp int;\n"
                                       "precision highp sampler2DArray;\n";
#else
constexpr const char* SHADER_PRELUDE = "#version 330 core\n";
#endif

// The shader name is handed back even when compiling fails, so the caller must delete it either
// way.
std::string Compile(GLenum type, const char* source, GLuint& shader) {
    shader = glCreateShader(type);
    const char* parts[] = {SHADER_PRELUDE, source};
    // GLSL wants the #version line ahead of any other code, so the prelude is the first of the two
    // joined strings.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

} // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

std::string GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = 0, fs = 0;
    std::string error = Compile(GL_VERTEX_SHADER, vertexSource, vs);
    if (error.empty()) error = Compile(GL_FRAGMENT_SHADER, fragmentSource, fs);
    if (error.empty()) {
        _id = glCreateProgram();
        glAttachShader(_id, vs);
        glAttachShader(_id, fs);
        glLinkProgram(_id);
        GLint ok = 0;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(_id, sizeof log, nullptr, log);
            error = log;
        }
    }
    // Reached on success and failure alike. Shaders still attached to the program are only marked
    // here and go when it is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return error.empty() ? error : fmt::format("shader {}: {}", name, error);
}

} // namespace render
