/*
 * Checks how raw SDL events become engine input events, without opening a window: each test builds
 * SDL_Event values by hand, passes them to handle() and compares what poll() yields. The source
 * keeps state between events, such as the window size, the last mouse position and whatever is
 * held down, so the order of events in a list matters. Cases that must not affect each other use a
 * source of their own.
 */
#include "hosts/desktop/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace bc {
namespace {

using Type = InputEvent::Type;

// The event starts zeroed, so fields that are not set here have a known value. The default which
// of 0 is an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID, which marks mouse events SDL makes
// from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger positions are fractions of the window, from 0 to 1, not pixels. The default touch id only
// has to differ from SDL_MOUSE_TOUCHID, which marks touches SDL makes from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Fills both the precise and the whole-step fields, as SDL does. The cast cuts off the fraction,
// so 1.5 gives 1 in y and 1.5 in preciseY, and a test can tell which of them was read.
SDL_Event wheel(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    return e;
}

// Handles the whole batch before one poll, so the result holds the batch's events in order. What
// is held down stays in the source for a later call.
std::vector<InputEvent> feed(SdlInputSource& source, const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) source.handle(e);
    std::vector<InputEvent> out;
    source.poll(out);
    return out;
}

TEST(SdlInputSource, MousePositionsAreFlippedToABottomLeftOrigin) {
    struct Case {
        int x, y;
        float wantX, wantY;
    };
    // A 540x960 window: row 0 (top) is row 959 from the bottom.
    const Case cases[] = {{0, 0, 0, 959}, {0, 959, 0, 0}, {539, 959, 539, 0}, {270, 480, 270, 479}};
    // The expected y is 959 minus the window's y, so 480 gives 479, while x passes through
    // unchanged.
    for (const Case& c : cases) {
        SdlInputSource source(540, 960);
        auto events = feed(source, {mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y)});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, Type::MouseDown);
        EXPECT_EQ(events[0].button, 0);
        EXPECT_FLOAT_EQ(events[0].position.x, c.wantX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(events[0].position.y, c.wantY) << c.x << "," << c.y;
    }
}

TEST(SdlInputSource, HighDpiWindowCoordinatesBecomePixels) {
    SdlInputSource source(270, 480);
    // 270x480 window units cover 540x960 pixels, a scale of 2. So x 100 becomes 200, and y 480
    // becomes 960, which flips to 959 - 960 = -1.
    source.setWindowSize(270, 480, 540, 960);
    auto events = feed(source, {motion(100, 0), motion(0, 480)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].position.x, 200);
    EXPECT_FLOAT_EQ(events[0].position.y, 959);
    EXPECT_FLOAT_EQ(events[1].position.y, -1);  // just below the last row, as SDL reported it
}

TEST(SdlInputSource, ButtonsMapToPrimarySecondaryMiddleAndOthersAreDropped) {
    SdlInputSource source(100, 100);
    auto events = feed(source, {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                                mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_MIDDLE),
                                mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1),
                                mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)});
    // Four events go in and three come out, because the X1 press has no engine button. The numbers
    // are not SDL's own: there middle is 2 and right is 3, here right is 1 and middle is 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[1].button, 2);
    EXPECT_EQ(events[2].type, Type::MouseUp);
    EXPECT_EQ(events[2].button, 1);
}

TEST(SdlInputSource, FingerCoordinatesScaleToPixelsWithTheYFlipped) {
    struct Case {
        float x, y;
        float wantX, wantY;
    };
    // The fractions span the first pixel to the last, so they scale by size minus one: 0.5 * 539 =
    // 269.5, and y 0.25 gives 959 - 239.75 = 719.25. In the last row -0.2 is held at 0 and 1.3 at
    // 1.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 959},
        {1.0f, 1.0f, 539, 0},
        {0.5f, 0.25f, 269.5f, 719.25f},
        {-0.2f, 1.3f, 0, 0},  // outside the window: held at its edge
    };
    for (const Case& c : cases) {
        SdlInputSource source(540, 960);
        auto events = feed(source, {finger(SDL_FINGERDOWN, 1, c.x, c.y)});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, Type::TouchDown);
        EXPECT_FLOAT_EQ(events[0].position.x, c.wantX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(events[0].position.y, c.wantY) << c.x << "," << c.y;
    }
}

TEST(SdlInputSource, FingersGetSmallNumbersReusedOnceLifted) {
    SdlInputSource source(100, 100);
    // Finger 9001 takes number 0 and 42 takes 1. Lifting 9001 frees 0, which 77 then gets, while
    // 42 keeps its number throughout. Finger 555 has no press on record, so its move and lift give
    // nothing: seven events in, five out.
    auto events = feed(source, {
                                   finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f),
                                   finger(SDL_FINGERDOWN, 42, 0.2f, 0.2f),
                                   finger(SDL_FINGERMOTION, 42, 0.3f, 0.3f),
                                   finger(SDL_FINGERUP, 9001, 0.1f, 0.1f),
                                   finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f),
                                   finger(SDL_FINGERMOTION, 555, 0.5f, 0.5f),  // never went down
                                   finger(SDL_FINGERUP, 555, 0.5f, 0.5f),
                               });
    struct Want {
        Type type;
        int finger;
    };
    const std::vector<Want> want = {{Type::TouchDown, 0},
                                    {Type::TouchDown, 1},
                                    {Type::TouchMove, 1},
                                    {Type::TouchUp, 0},
                                    {Type::TouchDown, 0}};
    // Has to be an ASSERT, because the loop below indexes both lists up to want.size().
    ASSERT_EQ(events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(events[i].type, want[i].type) << i;
        EXPECT_EQ(events[i].finger, want[i].finger) << i;
    }
}

TEST(SdlInputSource, InputSdlMadeUpFromTheOtherDeviceIsDropped) {
    SdlInputSource source(100, 100);
    // SDL can report one gesture twice, as a touch and as a mouse event made from it, or the other
    // way round. Taking both would double the input, so the marked copies must give no events.
    SDL_Event fromTouchWheel = wheel(0, 1);
    fromTouchWheel.wheel.which = SDL_TOUCH_MOUSEID;
    auto events =
        feed(source, {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                      motion(6, 6, SDL_TOUCH_MOUSEID), fromTouchWheel,
                      finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(events.empty());
}

TEST(SdlInputSource, WheelScrollsAtTheLastMousePositionUpPositive) {
    SdlInputSource source(100, 100);
    // The mouse at y 20 in a window 100 high is at 99 - 20 = 79 from the bottom, and the wheel
    // events take that position. A flipped direction negates both axes, so (0.5, -2) becomes
    // (-0.5, 2). The wheel event with no movement is dropped, which leaves three events of four.
    auto events = feed(source, {motion(10, 20), wheel(0, 1.5f),
                                wheel(0.5f, -2, SDL_MOUSEWHEEL_FLIPPED), wheel(0, 0)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].type, Type::Scroll);
    EXPECT_FLOAT_EQ(events[1].scroll.y, 1.5f);
    EXPECT_FLOAT_EQ(events[1].position.x, 10);
    EXPECT_FLOAT_EQ(events[1].position.y, 79);
    EXPECT_FLOAT_EQ(events[2].scroll.x, -0.5f);
    EXPECT_FLOAT_EQ(events[2].scroll.y, 2);
}

TEST(SdlInputSource, KeysMapToTheEngineKeys) {
    struct Case {
        SDL_Keycode sym;
        Key want;
    };
    // Several SDL codes may share one engine key: the Back key acts as Escape and the keypad's
    // Enter as Return. Letters and digits are sampled at the ends of their ranges, and a key with
    // no counterpart gives None.
    const Case cases[] = {
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_SPACE, Key::Space},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_LEFT, Key::LeftArrow},
        {SDLK_RIGHT, Key::RightArrow},
        {SDLK_UP, Key::UpArrow},
        {SDLK_DOWN, Key::DownArrow},
        {SDLK_a, Key::A},
        {SDLK_m, Key::M},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Alpha0},
        {SDLK_9, Key::Alpha9},
        {SDLK_F1, Key::None},
        {SDLK_LSHIFT, Key::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInputSource::keyFromSdl(c.sym), c.want) << SDL_GetKeyName(c.sym);
    }
}

TEST(SdlInputSource, KeyRepeatsAndStrayReleasesAreDropped) {
    SdlInputSource source(100, 100);
    // Of five events only the first press of Escape and its release come through: the Q release
    // has no press before it, the second Escape press is marked as a repeat, and F5 has no engine
    // key.
    auto events = feed(source, {key(SDL_KEYUP, SDLK_q),  // went down before the window had focus
                                key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1),
                                key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_F5)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::KeyDown);
    EXPECT_EQ(events[0].key, Key::Escape);
    EXPECT_EQ(events[1].type, Type::KeyUp);
}

TEST(SdlInputSource, LosingFocusLiftsEverythingHeld) {
    SdlInputSource source(100, 100);
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto events =
        feed(source, {key(SDL_KEYDOWN, SDLK_SPACE), mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1),
                      finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), focusLost});
    // Three presses, then one made-up release for each, in the order key, mouse button, finger.
    // Without them the input would stay held, since a window without focus may not be sent the
    // real releases.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[3].type, Type::KeyUp);
    EXPECT_EQ(events[3].key, Key::Space);
    EXPECT_EQ(events[4].type, Type::MouseUp);
    // The focus event carries no mouse position, so the release says it has none.
    EXPECT_FALSE(events[4].hasPosition);
    // The finger was not really raised, so its touch ends as a cancel and not as a TouchUp.
    EXPECT_EQ(events[5].type, Type::TouchCancel);
    EXPECT_EQ(events[5].finger, 0);
    // Nothing is left to release, and the lifted finger's number is free again.
    auto again = feed(source, {focusLost, finger(SDL_FINGERUP, 5, 0.5f, 0.5f),
                               finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f)});
    // Three events in, one out: the late lift of finger 5 is dropped because the cancel had
    // already ended that touch.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].type, Type::TouchDown);
    EXPECT_EQ(again[0].finger, 0);
}

TEST(SdlInputSource, OtherEventsAreNotInput) {
    SdlInputSource source(100, 100);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The return value tells the caller that the event was not taken as input, and the empty poll
    // after it shows that nothing was queued.
    EXPECT_FALSE(source.handle(quit));
    EXPECT_TRUE(feed(source, {}).empty());
}

}  // namespace
}  // namespace bc
