#pragma once
// A headless engine with a renderer, scripted input, the input state and the
// event system, and helpers to build canvases and buttons by code.

#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bc::test {

struct UiRig : RenderRig {
    ScriptedInput script;
    Input input{engine, &script};
    EventSystem events{engine, input};

    UiRig(int w, int h) : RenderRig(w, h) {
        engine.services().set<Input>(&input);
        engine.services().set<EventSystem>(&events);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
};

inline Canvas& makeCanvas(Engine& e, const std::string& name = "Canvas") {
    return createUiObject(e, name).addComponent<Canvas>();
}

// A rectangle of w x h at anchored position `at` from its parent's centre.
inline GameObject& uiRect(Engine& e, const std::string& name, GameObject& parent, Vector2 at,
                          Vector2 size) {
    GameObject& o = createUiObject(e, name, &parent);
    RectTransform* r = o.getComponent<RectTransform>();
    r->setSizeDelta(size);
    r->setAnchoredPosition(at);
    return o;
}

// A button with an image, counting its clicks into `clicks`.
inline Button& uiButton(Engine& e, const std::string& name, GameObject& parent, Vector2 at,
                        Vector2 size, int& clicks) {
    GameObject& o = uiRect(e, name, parent, at, size);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
}

}  // namespace bc::test
