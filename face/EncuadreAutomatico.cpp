#include "face/EncuadreAutomatico.h"

#include <algorithm>
#include <cmath>

#include "face/OpenGalleryPlugin.h"
#include "platform/engine/Engine.h"
#include "platform/image/ImageLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bc {

namespace {

// Rows from the top, r g b a: what the face finder reads.
FacePicture aImagen(const Texture& t) {
    FacePicture p;
    p.width = t.width();
    p.height = t.height();
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    const auto px = t.pixelData();
    for (int y = 0; y < p.height; ++y) {
        const Color32* row = px.data() + static_cast<std::size_t>(p.height - 1 - y) * p.width;
        std::copy_n(reinterpret_cast<const std::uint8_t*>(row), p.width * 4,
                    p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4);
    }
    return p;
}

}  // namespace

std::optional<FoundFace> EncuadreAutomatico::caraMayor(const std::vector<FoundFace>& faces) {
    double best = 0;
    for (const auto& f : faces) best = std::max(best, f.score);
    std::optional<FoundFace> out;
    for (const auto& f : faces) {
        // A box the finder is far less sure of than of its best is most likely
        // not a face (a round badge, a pattern), however large it is.
        if (best > 0 && f.score < best * kSeguridadMinima) continue;
        if (!out || f.width * f.height > out->width * out->height) out = f;
    }
    return out;
}

EncuadreAutomatico::Hallazgo EncuadreAutomatico::buscar(const std::string& path,
                                                        FaceFinder& finder) {
    // Loading applies the EXIF orientation: sideways faces are not found.
    TextureOptions options;
    options.mipmaps = false;
    auto copia = loadImageFile(path, kLadoDeteccion, options);
    Hallazgo h;
    if (!copia) return h;
    h.ancho = copia->width(), h.alto = copia->height();
    h.cara = caraMayor(finder.find(aImagen(*copia)));
    return h;
}

void EncuadreAutomatico::escuchar(OpenGalleryPlugin& plugin) {
    std::weak_ptr<EncuadreAutomatico> self = handle<EncuadreAutomatico>();
    plugin.fotoMostrada.add(self.lock(), [self](const std::string& path) {
        if (auto me = self.lock(); me && !me->destroying()) me->fotoNueva(path);
    });
}

void EncuadreAutomatico::inicial() {
    auto f = foto.lock();
    auto m = marco.lock();
    if (!f) return;
    auto* img = f->getComponent<Image>();
    auto* rt = f->getComponent<RectTransform>();
    if (!img || !rt || !img->sprite) return;
    // The photo covers the area, its shorter side along the area's side.
    const float w = img->sprite->rect().width, h = img->sprite->rect().height;
    const float k = ladoArea / std::min(w, h);
    rt->setSizeDelta({w * k, h * k});
    const Vector3 centre = m ? m->transform().localPosition() : Vector3(0, 0, 0);
    aplicar({centre, 1.0f, 0.0f});
}

void EncuadreAutomatico::aplicar(const Encuadre& e) {
    auto f = foto.lock();
    if (!f) return;
    f->transform().setLocalPosition(e.posicion);
    f->transform().setLocalScale({e.escala, e.escala, 1});
    f->transform().setLocalEulerAngles({0, 0, e.angulo});
}

void EncuadreAutomatico::start() {
    auto* finder = engine().services().find<FaceFinder>();
    if (!finder) return;
    auto terminada = std::make_shared<std::atomic<bool>>(false);
    std::thread hilo([finder, terminada] {
        finder->prepare();
        terminada->store(true);
    });
    hilos_.push_back({std::move(hilo), std::move(terminada)});
}

void EncuadreAutomatico::fotoNueva(const std::string& path) {
    const int generacion = ++generacion_;
    automatico_.reset();
    inicial();
    auto* finder = engine().services().find<FaceFinder>();
    if (!finder) return;
    // An older search runs on to its end; its answer is dropped.
    recogerHilos(false);
    buscando_ = true;
    auto terminada = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<EncuadreAutomatico> self = handle<EncuadreAutomatico>();
    MainThreadQueue& queue = engine().mainThread();
    std::thread hilo([self, &queue, finder, path, generacion, terminada] {
        const Hallazgo h = buscar(path, *finder);
        queue.post([self, generacion, h] {
            if (auto me = self.lock(); me && !me->destroying())
                me->respuesta(generacion, h.cara, h.ancho, h.alto);
        });
        terminada->store(true);
    });
    hilos_.push_back({std::move(hilo), std::move(terminada)});
}

void EncuadreAutomatico::respuesta(int generacion, std::optional<FoundFace> face, int w, int h) {
    if (generacion != generacion_) return;  // a newer photo came meanwhile
    buscando_ = false;
    if (!face || w <= 0 || h <= 0) {
        engine().log().info("aaa EncuadreAutomatico-90: no face found; the photo stays as loaded");
        return;
    }
    auto f = foto.lock();
    auto m = marco.lock();
    auto* rt = f ? f->getComponent<RectTransform>() : nullptr;
    auto* mr = m ? m->getComponent<RectTransform>() : nullptr;
    if (!rt || !mr) return;
    automatico_ = calcular(*face, w, h, rt->sizeDelta(), m->transform().localPosition(),
                           mr->rect().width);
    aplicar(*automatico_);
    engine().log().info("aaa EncuadreAutomatico-100: the face is framed");
}

Encuadre EncuadreAutomatico::calcular(const FoundFace& face, int pw, int ph, Vector2 viewSize,
                                      Vector3 frameCentre, float frameSide) {
    const float b = std::max(face.width, face.height);
    float side = kLadoPorCaja * b;
    float cx = face.x + face.width * 0.5f;
    float cy = face.y + face.height * 0.5f - kSubidaPorCaja * b;  // up is toward row 0
    // Keep the square inside the photo where it can be: shrink, then shift.
    side = std::min({side, static_cast<float>(pw), static_cast<float>(ph)});
    cx = std::clamp(cx, side * 0.5f, pw - side * 0.5f);
    cy = std::clamp(cy, side * 0.5f, ph - side * 0.5f);

    const float unitsPerPixel = viewSize.x / static_cast<float>(pw);
    Encuadre e;
    e.escala = frameSide / (side * unitsPerPixel);
    e.angulo = -face.rollDegrees;  // turning the photo back sets the face upright
    // The square's centre in the view's own units (y up), then scaled and turned.
    const float px = (cx - pw * 0.5f) * unitsPerPixel * e.escala;
    const float py = (ph * 0.5f - cy) * unitsPerPixel * e.escala;
    const float a = e.angulo * 3.14159265f / 180.0f;
    const float rx = px * std::cos(a) - py * std::sin(a);
    const float ry = px * std::sin(a) + py * std::cos(a);
    e.posicion = {frameCentre.x - rx, frameCentre.y - ry, frameCentre.z};
    return e;
}

void EncuadreAutomatico::ResetEncuadre() {
    if (automatico_) {
        aplicar(*automatico_);
    } else {
        inicial();
    }
}

void EncuadreAutomatico::recogerHilos(bool todos) {
    std::erase_if(hilos_, [todos](Busqueda& b) {
        if (!todos && !b.terminada->load()) return false;
        if (b.hilo.joinable()) b.hilo.join();
        return true;
    });
}

void EncuadreAutomatico::onDestroy() {
    // The search holds no engine object; waiting here keeps the thread from
    // outliving the services it uses.
    recogerHilos(true);
}

}  // namespace bc
