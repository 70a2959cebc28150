#include "app/toastMessage.h"

#include "platform/engine/Engine.h"

namespace bc {

void toastMessage::showToast(std::string s) {
    showToast(std::move(s), 2);
}

void toastMessage::showToast(std::string text, int duration) {
    startRoutine(toast(std::move(text), static_cast<float>(duration)));
}

Routine toastMessage::toast(std::string text, float duration) {
    // The colour the text is left with; what it had before is not kept.
    const Color restaurar = Color::white();
    if (auto t = txt.lock()) {
        t->text = std::move(text);
        t->setEnabled(true);
    }
    co_await fade(true);

    float contador = 0;
    while (contador < duration) {
        contador += engine().time().deltaTime();
        co_await nextFrame();
    }

    co_await fade(false);
    if (auto t = txt.lock()) {
        t->setEnabled(false);
        t->color = restaurar;
    }
}

Routine toastMessage::fade(bool fadeIn) {
    const float desde = fadeIn ? 0.0f : 1.0f;
    const float hasta = fadeIn ? 1.0f : 0.0f;
    float contador = 0;
    while (contador < kFadeSeconds) {
        contador += engine().time().deltaTime();
        // Color::lerp clamps the fraction, so the last step lands on the end value.
        const float alfa =
            Color::lerp(Color(0, 0, 0, desde), Color(0, 0, 0, hasta), contador / kFadeSeconds).a;
        if (auto t = txt.lock()) t->color = Color(0, 0, 0, alfa);
        co_await nextFrame();
    }
}

}  // namespace bc
