#pragma once
// The dance choice's button handlers: the frame and dance chosen are stored,
// a dance of 1 to 4 opens its scene, and the choice's panels are shown and
// hidden at once or after a fixed delay. Each delayed call runs on its own,
// neither cancelled nor merged with another; a panel gone before its time is
// left alone.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class SelectorImgCanvas : public Component {
  public:
    static constexpr float kRetrasoMostrar = 1.2f;  // seconds
    static constexpr float kRetrasoOcultar = 2.0f;

    // Stores "marco" = n.
    void SetMarco(int n);
    // Stores "baile" = n; 1 to 4 load their dance, anything else "1 Ritmo de
    // la noche" (the Christmas dances are reached by sceneManager.goToDance).
    void SetBaile(int n);
    // Makes the button on `boton` interactable.
    void ActivarBoton(const std::weak_ptr<GameObject>& boton);
    void Activar(const std::weak_ptr<GameObject>& PanelAActivar);
    void ActivarDelay(const std::weak_ptr<GameObject>& PanelAActivar);
    void Desactivar(const std::weak_ptr<GameObject>& PanelAActivar);
    void DesactivarDelay(const std::weak_ptr<GameObject>& PanelAActivar);

  private:
    Routine mostrarTras(std::weak_ptr<GameObject> panel, float segundos, bool mostrar);
};

}  // namespace bc
