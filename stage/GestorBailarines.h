#pragma once
// The dance scene's stage manager. When it wakes it dresses the stage from the
// stored choice: the face material on every "Foto" object, the chosen frame
// picture on every "Marco" object, and the dance's music — all before any
// component of the scene starts, so the stage is ready when the recording
// begins. A stored frame number outside `marcos` shows the first frame.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"

namespace bc {

class GestorBailarines : public Component {
  public:
    // The frame pictures: frame number k shows element k - 1.
    std::vector<std::shared_ptr<Sprite>> marcos;

    // Stores "baile" = n and starts that dance's music; the scene stays.
    void ElegirBaile(int n);

    void awake() override;

    // The element of `marcos` frame number `marco` shows: marco - 1, or 0 when
    // the number is outside 1 to `cuantos`. -1 when there are none.
    static int indiceMarco(int marco, int cuantos);
    // Starts the track of dance n (1 to 8; anything else dance 1's).
    static void musicaDeBaile(int n);
};

}  // namespace bc
