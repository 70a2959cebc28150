#pragma once
// Frames a new photo for the user: when the photo view shows a photo, the
// face finder runs on a thread of its own over an upright, reduced copy of
// the file, and the answer, back on the main thread, sets the photo's
// position, scale and rotation so the largest face sits upright and fills the
// face frame. The gestures then only nudge it; ResetEncuadre puts it back.
//
// Until the answer comes, and for a photo without a face, the photo covers
// the frame's area as loaded. An answer for an older photo, or one arriving
// after this component is gone, is dropped.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/facefinder/FaceFinder.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bc {

class OpenGalleryPlugin;
class RectTransform;

// Where the photo goes: its local position, uniform scale and z angle.
struct Encuadre {
    Vector3 posicion;
    float escala = 1.0f;
    float angulo = 0.0f;  // degrees, counter-clockwise
};

class EncuadreAutomatico : public Component {
  public:
    std::weak_ptr<GameObject> foto;   // scene field: the photo view (a sibling of the frame)
    std::weak_ptr<GameObject> marco;  // scene field: the face frame
    float ladoArea = 820.0f;          // the side of the area the photo covers as loaded

    // The frame's side over the face box's side, and how far above the box's
    // centre the frame's centre sits, in box sides.
    static constexpr float kLadoPorCaja = 1.39f;
    static constexpr float kSubidaPorCaja = 0.07f;
    // The longer side of the copy searched: the size dlib's finder searches at
    // (DlibFaceFinderOptions::maxLongSide), so that it need not reduce it again.
    static constexpr int kLadoDeteccion = 800;
    // Of several faces the largest is framed, among those scored at least this
    // share of the best score.
    static constexpr double kSeguridadMinima = 0.6;
    static std::optional<FoundFace> caraMayor(const std::vector<FoundFace>& faces);

    // What a search finds in the photo at `path`: the face framed, if any, in
    // the pixels of the searched copy of `ancho` x `alto`. Runs on the search's
    // own thread (touches no engine object).
    struct Hallazgo {
        std::optional<FoundFace> cara;
        int ancho = 0, alto = 0;
    };
    static Hallazgo buscar(const std::string& path, FaceFinder& finder);

    // Listens to the photo view's new photos.
    void escuchar(OpenGalleryPlugin& plugin);
    // A new photo at `path`, shown in the photo view.
    void fotoNueva(const std::string& path);
    // Back to the automatic framing (or the photo as loaded, without one).
    void ResetEncuadre();
    bool buscando() const { return buscando_; }
    const std::optional<Encuadre>& automatico() const { return automatico_; }

    // The framing that puts the face box (in picture pixels, top-left origin,
    // of a picture `pictureWidth` x `pictureHeight`) upright and filling a
    // frame of side `frameSide` centred at `frameCentre`, for a photo view of
    // `viewSize` (canvas units) showing the whole picture.
    static Encuadre calcular(const FoundFace& face, int pictureWidth, int pictureHeight,
                             Vector2 viewSize, Vector3 frameCentre, float frameSide);

    // Readies the face finder on a thread of its own while the user chooses a
    // photo: its first search would otherwise build its model first.
    void start() override;
    void onDestroy() override;

  private:
    void inicial();
    void aplicar(const Encuadre& e);
    void respuesta(int generacion, std::optional<FoundFace> face, int w, int h);
    // Joins the searches that have ended; all of them with `todos`.
    void recogerHilos(bool todos);

    struct Busqueda {
        std::thread hilo;
        std::shared_ptr<std::atomic<bool>> terminada;
    };
    std::vector<Busqueda> hilos_;
    int generacion_ = 0;
    bool buscando_ = false;
    std::optional<Encuadre> automatico_;
};

}  // namespace bc
