/*
 * Fills the table of GL functions by asking SDL for each name in the shared list, BindBuffer as
 * glBindBuffer. A missing one is logged and loading goes on, so a single run reports them all.
 */
#include "platform/desktop/GlApi.h"

#include <SDL2/SDL_video.h>
#include <spdlog/spdlog.h>

namespace kf {

GlApi gl;

bool GlApi::load(bool esContext) {
    es = esContext;
    bool complete = true;
#define KF_GL_LOAD(name)                                                                   \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));          \
    if (!name) {                                                                           \
        spdlog::error("OpenGL entry point gl{} is missing", #name);                        \
        complete = false;                                                                  \
    }
    KF_GL_FUNCTIONS(KF_GL_LOAD)
#undef KF_GL_LOAD
    return complete;
}

}  // namespace kf
