#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace kf {
class Component;
struct GameSettings;
}

namespace keepfall {

class TapMenu;

// The timed scene changes and link openings of the menu components. Each runs
// on the given component's object (start it with self.startRoutine) and waits
// on the scaled game clock, so at time scale 0 it stands still.
namespace menu {

// Press feedback of the flat buttons (the second component is always 0.001:
// the buttons lie flat in the scene).
inline constexpr glm::vec3 kPressedScale{6.8f, 0.001f, 2.2f};
inline constexpr glm::vec3 kRatePressedScale{6.4f, 0.001f, 2.0f};
inline constexpr glm::vec3 kRateReleasedScale{6.0f, 0.001f, 1.8f};
inline constexpr glm::vec3 kMoreGamesPressedScale{14.0f, 0.001f, 9.0f};
inline constexpr glm::vec3 kMoreGamesReleasedScale{13.0f, 0.001f, 9.0f};

inline constexpr float kMenuLoadWait = 2.5f;   // main menu and mode choice
inline constexpr float kShortWait = 0.5f;      // quit panel, back key, links
inline constexpr const char* kLinkRefused = "This computer could not open the link";

void setScale(const kf::ObjectRef& button, glm::vec3 scale);

// Tap sound; squash the pressed button; raise the loading overlay; wait; load.
kf::Routine loadLevel(kf::Component& self, kf::AudioClipPtr sfx, kf::ObjectRef pressed, std::string scene, float wait);
// Tap sound; raise the loading overlay; wait 0.5 s; load (no squash).
kf::Routine quitLevel(kf::Component& self, kf::AudioClipPtr sfx, std::string scene);
// Tap sound; the pressed button swells; wait 0.5 s; open the address; it settles.
kf::Routine pressAndOpen(TapMenu& self, kf::AudioClipPtr sfx, kf::ObjectRef pressed, std::string address,
                         glm::vec3 pressedScale, glm::vec3 releasedScale);
// Tap sound; wait 0.5 s; open the address (no squash).
kf::Routine openLink(TapMenu& self, kf::AudioClipPtr sfx, std::string address);

// The engine's game settings (link addresses, share text), or the defaults.
const kf::GameSettings& settings(kf::Component& self);
// Hands an address to the device (only web and store links open); when
// nothing opens it, the menu's notice says so.
void openAddress(TapMenu& self, const std::string& address);

}  // namespace menu
}  // namespace keepfall
