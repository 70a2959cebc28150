#pragma once
// A photo view and a face frame of 600 units, side by side under one area,
// with the photo import and the automatic framing on them, on a 1080 x 1920
// screen; and where a picture pixel of the shown photo lands.

#include <chrono>
#include <string>
#include <thread>

#include "face/EncuadreAutomatico.h"
#include "face/OpenGalleryPlugin.h"
#include "platform/ui/Image.h"
#include "tests/face/FaceRig.h"

namespace bc::test {

constexpr float kMarco = 600;

struct FramingRig : test::FaceRig {
    EncuadreAutomatico* encuadre = nullptr;
    OpenGalleryPlugin* plugin = nullptr;
    GameObject* foto = nullptr;
    GameObject* marco = nullptr;
    explicit FramingRig(Vector3 centroMarco = {0, 100, 0}, FaceFinder* finder = nullptr)
        : FaceRig(faceOptions(1080, 1920, false)) {
        if (finder) engine().services().set<FaceFinder>(finder);
        open([this, centroMarco](Engine& e, GameObject& canvas) {
            GameObject& area = createUiObject(e, "Area", &canvas);
            foto = &createUiObject(e, "FotoVista", &area);
            Image& vista = foto->addComponent<Image>();
            marco = &createUiObject(e, "LineasAjuste", &area);
            marco->getComponent<RectTransform>()->setSizeDelta({kMarco, kMarco});
            marco->transform().setLocalPosition(centroMarco);
            GameObject& control = e.createObject("Control", &canvas);
            plugin = &control.addComponent<OpenGalleryPlugin>();
            plugin->imgNueva = vista.handle<Image>();
            encuadre = &control.addComponent<EncuadreAutomatico>();
            encuadre->foto = foto->handle();
            encuadre->marco = marco->handle();
            encuadre->ladoArea = 900;
            encuadre->escuchar(*plugin);
        });
    }
    void pick(const std::string& path) {
        gallery().chosenPath = path;
        plugin->OnClickOpenGalleryCamera(false);
        host.runFrames(1);
    }
    // The finder runs in real time on its own thread: wait for it in real time.
    bool settle(int maxFrames = 500) {
        for (int i = 0; i < maxFrames && encuadre->buscando(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            host.runFrames(1);
        }
        return !encuadre->buscando();
    }
    // Where a picture pixel (top-left origin) of the shown photo lands, in the
    // photo's parent's space.
    Vector3 landing(double px, double py, int pw, int ph) {
        const Vector2 size = foto->getComponent<RectTransform>()->sizeDelta();
        const Vector3 local((static_cast<float>(px) / pw - 0.5f) * size.x,
                            (0.5f - static_cast<float>(py) / ph) * size.y, 0);
        const Transform& t = foto->transform();
        return t.localPosition() + t.localRotation() * Vector3::scale(local, t.localScale());
    }
};

}  // namespace bc::test
