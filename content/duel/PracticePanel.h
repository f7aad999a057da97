#pragma once

namespace kf {
class Object;
}

namespace keepfall::duel {

class MainMenu;

// The duel menu's PRACTICE button (in its main interface) and the choice of
// the built-in player's level it opens, with their PracticeMenu on `holder`.
void buildPracticePanel(kf::Object& holder, kf::Object& canvas, MainMenu& menu);

}  // namespace keepfall::duel
