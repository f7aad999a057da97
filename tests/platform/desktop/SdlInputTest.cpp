#include "platform/desktop/SdlInput.h"

#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/Utf8Cases.h"

namespace kf {
namespace {

using T = InputEvent::Type;

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's whole window
// points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Polls into a fresh vector, so a result holds no events left over from an earlier drain.
std::vector<InputEvent> drain(SdlInput& in) {
    std::vector<InputEvent> out;
    in.poll(1, out);
    return out;
}

TEST(SdlKeys, MapToTheEngineKeys) {
    // Several SDL keys may share one engine key: the back key acts as Escape, the keypad digits as
    // the number row, and the equals key as Plus without shift.
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_a, Key::A},   {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},        {SDLK_9, Key::Num9},        {SDLK_KP_5, Key::Num5}, {SDLK_F1, Key::F1},
        {SDLK_F11, Key::F11},       {SDLK_SPACE, Key::Space},   {SDLK_KP_ENTER, Key::Return},
        {SDLK_EQUALS, Key::Plus},   {SDLK_KP_MINUS, Key::Minus}, {SDLK_LEFT, Key::Left}, {SDLK_w, Key::W}};
    for (auto [sdl, engine] : table) EXPECT_EQ(keyFromSdl(sdl), engine) << SDL_GetKeyName(sdl);
    // A key the engine has no name for gives an empty optional, not some default key.
    EXPECT_EQ(keyFromSdl(SDLK_CAPSLOCK), std::nullopt);
}

TEST(SdlInputEvents, KeysPassOnceAndRepeatsAreDropped) {
    SdlInput in;
    in.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    in.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    in.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    // Caps Lock has no engine key, so of the four events handled only the first press and the
    // release come out.
    in.handle(key(SDL_KEYDOWN, SDLK_CAPSLOCK));
    const auto events = drain(in);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, T::KeyDown);
    EXPECT_EQ(events[0].key, Key::Escape);
    EXPECT_EQ(events[1].type, T::KeyUp);
    EXPECT_TRUE(drain(in).empty()) << "a poll hands events over once";
}

// Window points become drawable pixels with y counted from the bottom.
TEST(SdlInputEvents, MousePositionsFlipToABottomLeftOriginInPixels) {
    SdlInput in;
    in.setSurface({2560, 1440}, {2.0f, 2.0f});  // a high-DPI window of 1280 x 720 points
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 640, 719));
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20));
    // The extra side button has no engine number and is dropped, which leaves three events of
    // four.
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 20));
    const auto events = drain(in);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].button, 0);
    // Rows run from 0 to 1439, so the top of the window is 1439, not 1440.
    EXPECT_EQ(events[0].position, glm::vec2(0, 1439));
    EXPECT_EQ(events[1].type, T::MouseUp);
    // SDL counts left, middle, right as 1, 2, 3, while the engine has left 0, right 1, middle 2,
    // so subtracting one would swap the last two.
    EXPECT_EQ(events[1].button, 1);
    EXPECT_EQ(events[1].position, glm::vec2(1280, 1439 - 1438));
    EXPECT_EQ(events[2].button, 2);
}

TEST(SdlInputEvents, FingersGetSmallIdsThatAreReusedAfterLifting) {
    SdlInput in;
    in.setSurface({1000, 500}, {1, 1});
    in.handle(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.0f));
    in.handle(finger(SDL_FINGERDOWN, 42, 0.25f, 1.0f));
    in.handle(finger(SDL_FINGERMOTION, 9001, 0.6f, 0.5f));
    in.handle(finger(SDL_FINGERUP, 9001, 0.6f, 0.5f));
    // Finger 42 still holds id 1, so the newcomer must take the freed 0 and not a fresh 2.
    in.handle(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    in.handle(finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));  // never went down: ignored
    const auto e = drain(in);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].type, T::TouchDown);
    EXPECT_EQ(e[0].fingerId, 0);
    EXPECT_EQ(e[0].position, glm::vec2(500, 499));
    EXPECT_EQ(e[1].fingerId, 1);
    // 1.0 of 500 is one row past the last, and 499 - 500 would give -1, so the position is held at
    // 0.
    EXPECT_EQ(e[1].position, glm::vec2(250, 0)) << "the bottom edge stays on the surface";
    EXPECT_EQ(e[2].type, T::TouchMove);
    EXPECT_EQ(e[2].fingerId, 0);
    EXPECT_EQ(e[3].type, T::TouchUp);
    EXPECT_EQ(e[4].fingerId, 0) << "the lifted finger's id is free again";
}

TEST(SdlInputEvents, TypedTextBecomesCodePoints) {
    SdlInput in;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The four characters take one, two, three and four bytes in UTF-8, ten in all, which fits the
    // event's fixed text buffer.
    std::strcpy(e.text.text, "Aé€😀");
    in.handle(e);
    const auto events = drain(in);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].character, U'A');
    EXPECT_EQ(events[1].character, U'é');
    EXPECT_EQ(events[2].character, U'€');
    EXPECT_EQ(events[3].character, U'😀');
    for (const InputEvent& t : events) EXPECT_EQ(t.type, T::Text);
}

// Typed text becomes code points through the game's one UTF-8 reader, each
// broken sequence shown as U+FFFD.
TEST(SdlInputEvents, TypedBytesArriveAsTheirCodePointsOrAsReplacements) {
    for (const auto& c : test::utf8Cases()) {
        // An SDL text event is a C string: it cannot carry U+0000.
        if (c.bytes.find('\0') != std::string::npos) continue;
        SCOPED_TRACE(c.name);
        SdlInput in;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        ASSERT_LT(c.bytes.size(), sizeof(e.text.text));
        std::memcpy(e.text.text, c.bytes.data(), c.bytes.size());
        in.handle(e);
        std::u32string typed;
        for (const InputEvent& t : drain(in)) {
            EXPECT_EQ(t.type, T::Text);
            typed.push_back(t.character);
        }
        EXPECT_EQ(typed, c.shown);
    }
}

TEST(SdlInputEvents, FeedTheEngineInputState) {
    // The whole path a person's click takes: SDL event, engine event, input state.
    SdlInput in;
    in.setSurface({800, 600}, {1, 1});
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    Input input;
    input.beginFrame(drain(in));
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // At scale 1 the flip is 599 - 100 = 499.
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 499));
}

}  // namespace
}  // namespace kf
