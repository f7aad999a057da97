/*
 * Gives each frame a multisampled framebuffer to draw into and copies the result to the window's
 * buffer. begin rebuilds the buffers when the size or the wanted samples change, drawing goes
 * between it and resolve, and resolve blends the samples down. When multisampling is unwanted or
 * refused, framebuffer_ is 0, which in GL is the window itself, so callers draw the same way and
 * resolve has nothing to do.
 */
#include "platform/desktop/FrameTarget.h"

#include <algorithm>

#include <SDL2/SDL_video.h>
#include <spdlog/spdlog.h>

namespace kf {

FrameTarget::FrameTarget() {
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // A multisampled resolve needs the window's own colour format.
    int alpha = 0;
    if (SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha) == 0 && alpha == 0) colourFormat_ = GL_RGB8;
}

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::begin(glm::ivec2 size, int samples) {
    // Compared with what was asked, not with what the driver gave, or a driver giving fewer
    // samples would have the buffers rebuilt every frame.
    if (size != size_ || samples != asked_) allocate(size, samples);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void FrameTarget::allocate(glm::ivec2 size, int samples) {
    release();
    size_ = size;
    asked_ = samples;
    const int wanted = std::min(samples, maxSamples_);
    if (wanted < 2) return;  // one sample is no anti-aliasing: the window's buffer does as well
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, colourFormat_, size.x, size.y);
    gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Uses the count the driver really gave the colour buffer: GL needs the same count on both
    // attachments for a complete framebuffer.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        spdlog::warn("no {}x anti-aliasing on this driver; drawing without it", samples);
        release();
        return;
    }
    if (samples_ != samples) spdlog::info("anti-aliasing: {} samples asked, the driver draws {}", samples, samples_);
    checkResolve_ = true;
}

void FrameTarget::resolve() {
    if (!framebuffer_) return;
    if (checkResolve_)
        while (gl.GetError() != GL_NO_ERROR) {}  // so that only the resolve's own refusal is seen below
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);  // a blit is clipped by it
    gl.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Only the first resolve after an allocation is tested, as asking GL for errors can stall.
    if (checkResolve_) {
        checkResolve_ = false;
        if (gl.GetError() != GL_NO_ERROR) {
            spdlog::warn("the driver cannot resolve {}x anti-aliasing into the window; drawing without it", samples_);
            // size_ and asked_ stay, so the next begin does not try again but binds 0 and draws
            // straight to the window.
            release();
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::release() {
    if (framebuffer_) gl.DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl.DeleteRenderbuffers(1, &colour_);
    if (depth_) gl.DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    samples_ = 0;
}

}  // namespace kf
