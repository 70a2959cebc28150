#pragma once
// The dance choice's content, as one part on the scene's canvas: a preview of
// the user's face, a thumbnail of every picture frame (a tap stores it and
// rings it, and a note that it was chosen shows and goes away by itself), and
// the eight dances, each with a thumbnail of its stage, the four Christmas ones
// in red and marked as such. Opening a dance is the caller's: it is handed the
// dance's number.

#include <functional>
#include <string>

namespace bc {

class Engine;
class GameObject;
class SelectorImgCanvas;

struct NombreBaile {
    std::string es, en;
};

SelectorImgCanvas& construirEleccion(Engine& engine, GameObject& canvas,
                                     const std::function<NombreBaile(int)>& nombre,
                                     std::function<void(int)> abrirBaile);

}  // namespace bc
