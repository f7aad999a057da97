#pragma once

namespace kf {
class Engine;
class Object;
class Prefab;
}  // namespace kf

namespace keepfall {

class Manager;
class CharacterManager;

// The interface of the campaign battle: the start panel, the in-battle panel
// with gold, strengths, unit rows, bomb and minimap controls, the mission
// panel and both end panels, each button bound to the battle's operations.
void buildBattleHud(kf::Engine& engine, Manager& manager, CharacterManager& forces);
// The template of one unit button: a picture with an outline and a caption.
const kf::Prefab& makeUnitButtonTemplate(kf::Engine& engine);
// The same button built on `root` (a template's root), for templates that add to it.
void buildUnitButton(kf::Object& root);

}  // namespace keepfall
