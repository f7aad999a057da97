#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/config/KeyBindings.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
namespace ui {
class Text;
}
}  // namespace kf

namespace keepfall {

// The settings panel's page of keys: each desktop control with its key. A
// press on a control's button waits for the next key, which then does that
// control unless refused (a key another control has, the back key, the
// arrows), the refusal shown in `message`. Every change holds at once and is
// written to keepfall.toml's [keys]; where it cannot be, `message` says so.
class KeyRebinding : public kf::ComponentOf<KeyRebinding> {
public:
    static constexpr const char* kWaiting = "Press a key...";
    static constexpr const char* kReset = "Every key is back to its default.";

    struct Row {
        kf::Control control;
        kf::Ref<kf::ui::Text> key;  // the key's name on the control's button
    };
    std::vector<Row> rows;
    kf::Ref<kf::ui::Text> message;

    void update() override;

    // Bound to a control's button and to "Reset keys".
    void Choose(kf::Control control);
    void ResetKeys();

private:
    void take(kf::Key key);
    // Applies the bindings to the engine and saves them; `done` is the message when saved.
    void keep(const std::string& done);
    void say(const std::string& text);

    std::optional<kf::Control> waiting_;
};

}  // namespace keepfall
