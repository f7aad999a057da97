#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The duel castle's small interface moves, for the parts of the castle that
// share its interface; an element that is missing is left alone (show and hide
// are kf::setShown and kf::shown).
namespace keepfall::duel::widgets {

inline void setText(const kf::Ref<kf::ui::Text>& text, const std::string& value) {
    if (kf::ui::Text* t = text.get()) t->text = value;
}

inline void setFill(const kf::Ref<kf::ui::Image>& image, float fill) {
    if (kf::ui::Image* i = image.get()) i->setFillAmount(fill);
}

}  // namespace keepfall::duel::widgets
