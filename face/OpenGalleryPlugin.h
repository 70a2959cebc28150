#pragma once
// Fills the photo view with a photo from the camera, the gallery or a file
// path handed in (the file route). Two buttons call OnClickOpenGalleryCamera:
// the camera one with true, the gallery one with false.
//
// The camera and the gallery answer on the main thread, maybe many frames
// later; an answer that arrives once this component is gone (the user left
// the photo screen) is dropped, and nothing is loaded for it.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace bc {

class Image;
class Texture;
class HttpRequest;

class OpenGalleryPlugin : public Component {
  public:
    static constexpr int kTamanoMaximo = 1080;
    static constexpr float kDistanciaVistaPrevia = 2.5f;
    static constexpr float kSegundosVistaPrevia = 5.0f;

    std::weak_ptr<Image> imgNueva;      // scene field: the photo view
    std::shared_ptr<Texture> texture;   // the last photo of the camera or file route
    std::shared_ptr<HttpRequest> www;   // the file route's request while it runs
    // Scene field: tells the user there is no camera (a toast); may be empty.
    std::function<void()> avisoSinCamara;

    // After a photo has been put into the photo view, with its file's path.
    Event<const std::string&> fotoMostrada;

    void start() override;

    void OnClickOpenGalleryCamera(bool isCam);
    void TakePicture(int maxSize);
    void OnPhotoPick(std::string filePath);
    Routine LoadImageinImageView(std::string filePath);
    void OnImageReceived(const std::string& path);

  private:
    void camaraRespondio(const std::string& path, int maxSize);
    void galeriaRespondio(const std::string& path);
    void mostrar(const std::shared_ptr<Texture>& foto, const std::string& path);
    Routine destruirVistaPrevia(std::weak_ptr<class GameObject> quad);
};

}  // namespace bc
