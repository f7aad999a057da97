#pragma once
#include <string_view>

#include "platform/desktop/GlApi.h"

namespace kf {

// A linked vertex + fragment program. Sources carry no #version line: the
// right one for the context (GLSL ES 3.00 or GLSL 3.30) is put in front.
class ShaderProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage fails.
    ShaderProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { gl.UseProgram(program_); }
    GLint uniform(const char* name) const { return gl.GetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace kf
