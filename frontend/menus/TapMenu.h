#pragma once
#include <string>

#include "frontend/TapButtons.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// What the menu scenes made of flat tap buttons share (main menu, quit panel,
// mode choice): on creation the game runs at full speed and full volume, the
// screen stays on while the scene runs, and every frame the tap buttons are
// read and the pressed one handled by name; then the back key is looked at.
// The tap sound plays through an audio source on the component's own object.
class TapMenu : public kf::Component {
public:
    kf::AudioClipPtr menuTapSfx;
    kf::ObjectRef objectTapped;  // the button hit by the last tap
    TapButtons taps;             // the last ray and hit (ray, hitInfo)
    kf::ObjectRef notice;        // a label for a short word to the player (a share done, a link refused)

    static constexpr float kNoticeSeconds = 2.0f;

    void awake() override;
    // Shows `text` on the notice label for a couple of seconds.
    void tell(std::string text);
    void start() override;
    void update() override;

protected:
    // A button of this menu was pressed; a name not in the menu's table does nothing.
    virtual void onTap(const std::string& name) = 0;
    // The back key is held this frame (after the frame's taps).
    virtual void onBackHeld() {}

    void inputManager();

private:
    kf::Routine showNotice(std::string text);
};

}  // namespace keepfall
