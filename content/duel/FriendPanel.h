#pragma once

namespace kf {
class Object;
}

namespace keepfall::duel {

class MainMenu;

// The duel menu's PLAY A FRIEND button (in its main interface) and the panel it
// opens, to create a private room or join one by its code, with their
// FriendMenu on `holder`.
void buildFriendPanel(kf::Object& holder, kf::Object& canvas, MainMenu& menu);

}  // namespace keepfall::duel
