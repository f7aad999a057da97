/*
 * Compiles a vertex and a fragment stage and links them, or throws with the driver's log after
 * deleting the GL objects made so far. The GL context must be current for the whole life of a
 * program, destruction included.
 */
#include "platform/desktop/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace kf {

namespace {

GLuint compile(std::string_view name, GLenum stage, std::string_view source) {
    // #version has to come before any other code, so the header goes in front. GLSL ES gives
    // fragment shaders no default float precision, hence the precision lines there.
    const std::string header = gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                     : "#version 330 core\n";
    const std::string full = header + std::string(source);
    const char* text = full.c_str();
    const GLuint shader = gl.CreateShader(stage);
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl.DeleteShader(shader);
        throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the vertex shader has to be
        // released here.
        gl.DeleteShader(vs);
        throw;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vs);
    gl.AttachShader(program_, fs);
    gl.LinkProgram(program_);
    // Shaders deleted while attached are only marked: GL keeps them until the program itself goes,
    // so this holds for both link outcomes.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program_, sizeof log, nullptr, log);
        gl.DeleteProgram(program_);
        throw std::runtime_error(std::string(name) + " program: " + log);
    }
}

ShaderProgram::~ShaderProgram() { gl.DeleteProgram(program_); }

}  // namespace kf
