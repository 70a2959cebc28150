#pragma once
// The photo-selection screen's "Loading" dots and its home button. When it
// starts it clears "stopLoading" and runs the dots: every 0.25 seconds the
// text steps through "Loading.", "Loading..", "Loading...", "Loading" until
// "stopLoading" is no longer 0. The back button (Escape) and the home button
// load "Menu".

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace bc {

class ImgSelectionSceneController : public Component {
  public:
    std::weak_ptr<Text> LoadingText;  // scene field
    int pointActual = 0;              // the phase of the dots, 0 to 3

    void start() override;
    void update() override;
    void homePulsado();

  private:
    Routine puntosCargando();
};

}  // namespace bc
