#pragma once
// The look of the app's menus, in one place: the palette, the font, and the
// building blocks the scene builders put screens together with — a canvas laid
// out on a 1080 x 1920 portrait design, boxes, pictures, texts and rounded
// buttons with a soft shadow and a label.
//
// The design's 1080 x 1920 always fits whole on the screen; a screen of another
// shape adds canvas units on two sides (above and below on a 20:9 phone, left
// and right on a tablet or a landscape window). So a screen's title hangs from
// the top (kArriba), its last buttons stand on the bottom (kAbajo) and the rest
// keeps to the centre; backgrounds cover the whole screen at their own shape.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bc::look {

// Palette.
inline constexpr Color kTinta{0.165f, 0.078f, 0.314f, 1.0f};     // outlines and dark text
inline constexpr Color kMorado{0.357f, 0.165f, 0.620f, 1.0f};    // secondary labels
inline constexpr Color kAmarillo{1.0f, 0.824f, 0.247f, 1.0f};    // the main action
inline constexpr Color kTurquesa{0.180f, 0.769f, 0.714f, 1.0f};  // settings actions
inline constexpr Color kRojo{0.902f, 0.224f, 0.275f, 1.0f};      // Christmas
inline constexpr Color kBlanco = Color::white();
inline constexpr Color kSombra{0.102f, 0.039f, 0.208f, 0.35f};  // under buttons and cards
inline constexpr Color kVelo{0.102f, 0.039f, 0.208f, 0.55f};    // behind dialogs

inline constexpr const char* kFuente = "Comfortaa";
inline constexpr float kAnchoDiseno = 1080.0f;
inline constexpr float kAltoDiseno = 1920.0f;

// Anchor points in the parent: its centre, the middle of its top and bottom
// edges, its top-left and top-right corners.
inline constexpr Vector2 kCentro{0.5f, 0.5f};
inline constexpr Vector2 kArriba{0.5f, 1.0f};
inline constexpr Vector2 kAbajo{0.5f, 0.0f};
inline constexpr Vector2 kArribaIzquierda{0.0f, 1.0f};
inline constexpr Vector2 kArribaDerecha{1.0f, 1.0f};

// The Spanish text on a Spanish device, else the English one.
std::string segunIdioma(Engine& engine, std::string_view es, std::string_view en);

// A screen canvas scaled so the whole 1080 x 1920 design fits the screen.
GameObject& lienzo(Engine& engine, std::string nombre = "Canvas");

// A rectangle of `size` whose centre sits at `pos` from the anchor point in
// its parent (the parent's centre unless said otherwise).
GameObject& caja(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos, Vector2 size,
                 Vector2 anchor = kCentro);
// A rectangle that covers its parent.
GameObject& cubre(Engine& engine, std::string nombre, GameObject& padre);

Image& imagen(GameObject& objeto, std::shared_ptr<Sprite> sprite, Color color = kBlanco);
// A picture behind everything that covers the screen at its own shape (cut at
// two sides when the screen's shape differs); it catches no taps.
Image& fondo(Engine& engine, GameObject& padre, std::string_view sprite);

struct EstiloTexto {
    float size = 48.0f;
    Color color = kTinta;
    bool negrita = false;
    TextAnchor alineado = TextAnchor::MiddleCenter;
};
Text& texto(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos, Vector2 size,
            std::string contenido, EstiloTexto estilo = {}, Vector2 anchor = kCentro);

struct EstiloBoton {
    Color fondo = kAmarillo;
    Color etiqueta = kTinta;
    float letra = 64.0f;
    bool sombra = true;
};
inline constexpr EstiloBoton kBotonPrincipal{};
inline constexpr EstiloBoton kBotonSecundario{kBlanco, kMorado, 52.0f, true};
inline constexpr EstiloBoton kBotonAjuste{kTurquesa, kBlanco, 52.0f, true};
inline constexpr EstiloBoton kBotonNavidad{kRojo, kBlanco, 46.0f, true};

// A rounded button (fully round ends) with a centred label; its shadow is a
// sibling drawn before it. The label's object is "<nombre> texto".
Button& boton(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos, Vector2 size,
              std::string etiqueta, EstiloBoton estilo = kBotonPrincipal,
              Vector2 anchor = kCentro);
// A round button showing a white icon tinted `tinte`.
Button& botonIcono(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos,
                   float diametro, std::string_view icono, Color tinte = kMorado,
                   Vector2 anchor = kCentro);

// Binds a click to a component's operation; the binding goes with the component.
template <class C>
void alPulsar(Button& b, C& componente, std::function<void(C&)> operacion) {
    std::weak_ptr<C> destino = componente.template handle<C>();
    b.onClick.add(destino.lock(), [destino, operacion] {
        if (auto c = destino.lock()) operacion(*c);
    });
}

}  // namespace bc::look
