/*
 * Builds a square depth texture with its own framebuffer, and the matrix that maps the world into
 * it from the sun's side. The constructor asks the driver once whether the framebuffer is usable
 * and keeps the answer for complete(). beginPass() binds the framebuffer and sets the viewport
 * without restoring either, so whoever draws next must set its own target and viewport. The scene
 * is drawn and later looked up through the same sunMatrix() result, or the depths would not match.
 */
#include "platform/desktop/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

namespace kf {

ShadowMap::ShadowMap(int side) : side_(side) {
    gl.GenTextures(1, &texture_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup takes a reference depth and gives 1 where it is no greater than
    // the stored one; linear filtering then blends those results, not the depths.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Left bound, the depth texture would meet the colour samplers of unit 0: WebGL
    // refuses every draw with such a mismatch, even where the sampler goes unread.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    complete_ = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_) spdlog::warn("no shadow map on this driver; drawing without shadows");
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    gl.DeleteFramebuffers(1, &framebuffer_);
    gl.DeleteTextures(1, &texture_);
}

void ShadowMap::beginPass() {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.Viewport(0, 0, side_, side_);
    // glClear obeys the scissor box, so a leftover box would keep old depths outside it.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bindTexture(int unit) const {
    gl.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.ActiveTexture(GL_TEXTURE0);  // other textures are bound on unit 0 and must not replace it
}

glm::mat4 sunMatrix(const glm::vec3& sunDirection, const glm::vec3& focus, float extent, int mapSide) {
    const glm::vec3 d = glm::normalize(sunDirection);
    // A sun within about 8 degrees of vertical is nearly parallel to the y axis, and lookAt cannot
    // build its side vector from parallel directions.
    const glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float depth = 400.0f;
    // The view aims at the world's origin, not the focus, so the texel grid does not shift when
    // the focus moves.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f) - d * depth * 0.5f, glm::vec3(0.0f), up);
    // Snap the focus to whole texels in the sun's view.
    const float texel = extent / float(mapSide);
    glm::vec3 f = glm::vec3(view * glm::vec4(focus, 1.0f));
    // Extent 64 on a 1024 map makes a texel 0.0625 units, so 10.1 becomes 161 texels, or 10.0625.
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    const float h = extent * 0.5f;
    // The box reaches 200 units before and behind the focus along the sun's direction; casters
    // beyond that are clipped.
    const glm::mat4 projection = glm::orthoLH_NO(f.x - h, f.x + h, f.y - h, f.y + h, f.z - depth * 0.5f, f.z + depth * 0.5f);
    return projection * view;
}

}  // namespace kf
