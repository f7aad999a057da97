#include "platform/desktop/DesktopRunner.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/desktop/DesktopRun.h"

namespace kf {

#ifdef __EMSCRIPTEN__
namespace {

// The browser's frame callback plays the run's frames; at its end the page's
// loop stops and the run's code is the program's.
void browserFrame(void* run) {
    auto* current = static_cast<DesktopRun*>(run);
    if (const std::optional<int> code = current->frame()) {
        emscripten_cancel_main_loop();
        delete current;
        emscripten_force_exit(*code);
    }
}

}  // namespace
#endif

int runDesktop(Engine& engine, const DesktopOptions& options) {
    std::unique_ptr<DesktopRun> run = DesktopRun::open(engine, options);
    if (!run) return 1;
#ifdef __EMSCRIPTEN__
    // The page never returns here: the browser calls each frame, at its own pace,
    // and the caller's engine outlives main's return.
    emscripten_set_main_loop_arg(browserFrame, run.release(), 0, true);
    return 0;
#else
    for (;;) {
        if (const std::optional<int> code = run->frame()) return *code;
    }
#endif
}

}  // namespace kf
