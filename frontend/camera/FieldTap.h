#pragma once

namespace kf {
class Input;
}

namespace keepfall {

// When a press on the battlefield acts (a deploy, a bomb): with a mouse as
// the primary button goes down; by touch as the first finger lifts, and only
// if no second finger came down while it was held, since that made the press
// a pinch (CameraZoom) and the first finger only its start. A finger that
// came down on the interface is the interface's, wherever it lifts. Nothing
// has to be undone, so a duel client never sends a request to take back.
class FieldTap {
public:
    // Once a frame, with whether the pointer is over the interface; true in the
    // frame the press acts, at the pointer's position then.
    bool update(const kf::Input& input, bool overInterface);

private:
    bool touchPending_ = false;  // a finger is down that may still be a tap
    bool pinched_ = false;       // a second finger joined it
};

}  // namespace keepfall
