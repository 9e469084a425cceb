#pragma once
// A linked GLSL program. Compile and link errors are returned with the shader's log. The
// shaders are written once, without a #version line: Build puts the platform's prelude first.
#include "render/gl/GlApi.h"
#include <string>

namespace render {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Returns an empty string on success, else the compiler's or linker's complaint.
    std::string Build(const char* name, const char* vertexSource, const char* fragmentSource);
    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }
    /// Drops the name of a program that went with a lost context, without deleting it.
    void Forget() { _id = 0; }

  private:
    GLuint _id = 0;
};

} // namespace render
