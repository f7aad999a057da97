#include "battle/Arrow.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace keepfall {

void Arrow::start() {
    takeOwner();
    scene().destroy(object(), kLifetime);
}

void Arrow::takeOwner() {
    if (kf::Object* owner = arrowOwner.get(); owner && archerTag.empty()) archerTag = owner->tag();
    if (!rb) rb = object().get<kf::Rigidbody>();
}

void Arrow::update() {
    if (!rb || rb->velocity == glm::vec3(0.0f)) return;
    transform().lookAt(transform().position() + rb->velocity);
}

void Arrow::onTriggerEnter(kf::Object& other) {
    // Physics reports contacts before the frame's start hooks: an arrow released
    // last frame may touch its own shooter before it has started.
    takeOwner();
    const std::string& tag = other.tag();
    if ((tag == "Enemy" || tag == "Knight") && tag != archerTag) {
        if (rb) {
            rb->velocity = glm::vec3(0.0f);
            rb->isKinematic = true;
        }
        transform().setParent(&other, true);
    } else if (tag == "Battle ground") {
        scene().destroy(object());
    }
}

bool Arrow::stuck() const { return rb && rb->isKinematic && transform().parent() != nullptr; }

}  // namespace keepfall
