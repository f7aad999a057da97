#pragma once
#include <glm/glm.hpp>

#include "platform/desktop/GlApi.h"

namespace kf {

// The sun's depth map: a depth texture with comparison sampling, so the
// shader's lookups come back already filtered.
class ShadowMap {
public:
    explicit ShadowMap(int side);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    void beginPass();  // binds it as the target and clears it
    void bindTexture(int unit) const;
    int side() const { return side_; }
    bool complete() const { return complete_; }

private:
    GLuint texture_ = 0, framebuffer_ = 0;
    int side_;
    bool complete_ = false;
};

// The sun's view-projection covering a square of `extent` world units around
// `focus`, its texel grid held still as the camera moves so edges do not crawl.
glm::mat4 sunMatrix(const glm::vec3& sunDirection, const glm::vec3& focus, float extent, int mapSide);

}  // namespace kf
