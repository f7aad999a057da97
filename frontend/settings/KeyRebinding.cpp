/*
 * Runs a small state machine on waiting_: Choose sets it, update() looks for the next key going
 * down, and take() clears it and tries the binding. Accepted keys and resets both end in keep(),
 * which applies, saves and reports.
 */
#include "frontend/settings/KeyRebinding.h"

#include "platform/config/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace keepfall {

void KeyRebinding::update() {
    const auto* settings = engine().service<kf::GameSettings>();
    if (!settings) return;
    for (const Row& row : rows)
        if (kf::ui::Text* text = row.key.get())
            text->text = waiting_ == row.control ? kWaiting : kf::keyLabel(settings->keys.key(row.control));
    if (!waiting_) return;
    // Starts at 1, so key 0 is never taken; if several keys go down in one frame, the lowest
    // number wins.
    for (std::size_t k = 1; k < std::size_t(kf::Key::Count); ++k)
        if (engine().input().getKeyDown(kf::Key(k))) return take(kf::Key(k));
}

void KeyRebinding::Choose(kf::Control control) {
    waiting_ = control;
    say("");
}

void KeyRebinding::take(kf::Key key) {
    auto* settings = engine().service<kf::GameSettings>();
    const kf::Control control = *waiting_;
    // Cleared before the rebind, so a refused key ends the wait too.
    waiting_.reset();
    if (auto refused = settings->keys.rebind(control, key)) return say(*refused);
    keep("");
}

void KeyRebinding::ResetKeys() {
    auto* settings = engine().service<kf::GameSettings>();
    if (!settings) return;
    waiting_.reset();
    settings->keys.resetToDefaults();
    keep(kReset);
}

void KeyRebinding::keep(const std::string& done) {
    auto* settings = engine().service<kf::GameSettings>();
    kf::applyPanKeys(settings->keys, engine().input());
    const auto failed = settings->saveKeys();
    say(failed ? *failed : done);
}

void KeyRebinding::say(const std::string& text) {
    if (kf::ui::Text* m = message.get()) m->text = text;
}

}  // namespace keepfall
