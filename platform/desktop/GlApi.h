#pragma once
#include <GLES3/gl3.h>

namespace kf {

// The OpenGL entry points the renderer uses, loaded from the current context
// through SDL. The same table serves an OpenGL ES 3.0 context and a desktop
// OpenGL 3.3 core context: every function here exists in both with one signature.
#define KF_GL_FUNCTIONS(X)                                                                                        \
    X(GetString) X(GetError) X(GetIntegerv) X(Viewport) X(Scissor) X(Enable) X(Disable) X(ClearColor) X(Clear)      \
    X(BlendFunc) X(BlendFuncSeparate) X(DepthMask) X(DepthFunc) X(CullFace) X(FrontFace) X(ColorMask) X(PolygonOffset)           \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog) X(DeleteShader)            \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv) X(GetProgramInfoLog) X(DeleteProgram)          \
    X(UseProgram) X(GetUniformLocation) X(Uniform1i) X(Uniform1f) X(Uniform2f) X(Uniform3f) X(Uniform4f)           \
    X(Uniform3fv) X(Uniform4fv) X(Uniform1fv) X(UniformMatrix4fv)                                                  \
    X(GenVertexArrays) X(BindVertexArray) X(DeleteVertexArrays) X(GenBuffers) X(BindBuffer) X(BufferData)          \
    X(BufferSubData) X(DeleteBuffers) X(EnableVertexAttribArray) X(VertexAttribPointer) X(VertexAttribDivisor)     \
    X(DrawElements) X(DrawElementsInstanced) X(DrawArrays)                                                         \
    X(GenTextures) X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(TexParameteri) X(DeleteTextures)               \
    X(ActiveTexture) X(PixelStorei) X(ReadPixels) X(GenerateMipmap) X(ReadBuffer)                                  \
    X(GenFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D) X(CheckFramebufferStatus) X(DeleteFramebuffers)  \
    X(DrawBuffers) X(Finish) X(GenRenderbuffers) X(BindRenderbuffer) X(RenderbufferStorageMultisample)          \
    X(GetRenderbufferParameteriv) X(FramebufferRenderbuffer) X(DeleteRenderbuffers) X(BlitFramebuffer)

struct GlApi {
#define KF_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    KF_GL_FUNCTIONS(KF_GL_MEMBER)
#undef KF_GL_MEMBER
    bool es = true;  // an OpenGL ES context (else desktop core)

    // Loads every entry point from the current context; false (and the name
    // logged) when one is missing.
    bool load(bool esContext);
};

// The table of the one context the game draws with.
extern GlApi gl;

}  // namespace kf
