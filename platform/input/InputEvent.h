#pragma once
// Raw input as a source delivers it, in the order it happened: what the window
// host reads from the system and what scripted input makes up for tests.

#include "platform/math/Vector2.h"

namespace bc {

enum class Key {
    None,
    Escape,  // also the phone's back button
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // clang-format on
    Count,
};

struct InputEvent {
    enum class Type {
        TouchDown,    // finger, position
        TouchMove,    // finger, position
        TouchUp,      // finger (position: where it left, when known)
        TouchCancel,  // finger
        MouseMove,    // position
        MouseDown,    // button, position
        MouseUp,      // button, position
        KeyDown,      // key
        KeyUp,        // key
        Scroll,       // scroll (y: vertical, up positive), position
    };

    Type type = Type::MouseMove;
    int finger = 0;
    int button = 0;  // 0 primary, 1 secondary, 2 middle
    Key key = Key::None;
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 scroll;
    bool hasPosition = true;  // false: a TouchUp or MouseUp where the position is not known

    static InputEvent touch(Type type, int finger, Vector2 position) {
        InputEvent e;
        e.type = type, e.finger = finger, e.position = position;
        return e;
    }
};

}  // namespace bc
