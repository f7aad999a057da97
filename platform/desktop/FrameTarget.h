#pragma once
#include <glm/glm.hpp>

#include "platform/desktop/GlApi.h"

namespace kf {

// Where a frame is drawn. Without anti-aliasing, straight into the window's
// back buffer; with it, into an offscreen multisampled colour and depth buffer
// of the drawable's size, resolved into the window once the frame is drawn.
// The window itself has no multisampling, so the sample count can change
// between frames without a new window. Needs a current GL context.
class FrameTarget {
public:
    FrameTarget();
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the target for a frame of `size` pixels at `samples` per pixel
    // (0 or 1: none; more is clamped to what the driver offers), remaking its
    // buffers when either changed since the last frame.
    void begin(glm::ivec2 size, int samples);
    // Copies the finished frame into the window's back buffer and binds that.
    void resolve();

    // The framebuffer the frame is drawn into (0: the window's).
    GLuint framebuffer() const { return framebuffer_; }
    // Samples per pixel of the frame being drawn, as the driver gave them (0: none).
    int samples() const { return samples_; }

private:
    void allocate(glm::ivec2 size, int samples);
    void release();

    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    int asked_ = 0;     // the sample count last asked for, to notice a change
    int samples_ = 0;   // what the driver made of it
    int maxSamples_ = 0;
    GLenum colourFormat_ = GL_RGBA8;
    bool checkResolve_ = false;  // the first resolve of new buffers checks the driver took it
};

}  // namespace kf
