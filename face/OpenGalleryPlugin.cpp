/*
 * Brings a photo in by one of three routes, and each ends in mostrar(), which sets the sprite and
 * raises fotoMostrada. The camera and file routes also save the path in the preferences and keep
 * the photo in `texture`; the gallery route does neither, but places a temporary quad in front of
 * the main camera. Answers from the camera and the gallery come through callbacks that hold a weak
 * handle. A photo that fails to load ends its route before the view is touched.
 */
#include "face/OpenGalleryPlugin.h"

#include "common/StoredEntries.h"
#include "platform/camera/CameraCapture.h"
#include "platform/engine/Engine.h"
#include "platform/gallerypicker/GalleryPicker.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace bc {

namespace {

// Whole texture, pivot at the centre, 100 pixels per unit.
std::shared_ptr<Sprite> spriteEntero(const std::shared_ptr<Texture>& t) {
    return Sprite::create(t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())},
                          {0.5f, 0.5f}, 100.0f);
}

}  // namespace

void OpenGalleryPlugin::start() {
    engine().services().get<CameraCapture>().requestPermission();
    // A small placeholder, so that `texture` is not null before the first photo arrives.
    texture = std::make_shared<Texture>(2, 2);
}

void OpenGalleryPlugin::OnClickOpenGalleryCamera(bool isCam) {
    // Done before either route begins, so the view stays switched on even if the user cancels or
    // there is no camera.
    if (auto img = imgNueva.lock()) {
        img->gameObject().setActive(true);
        img->color = Color(1, 1, 1, 1);
    }
    if (isCam) {
        auto& camera = engine().services().get<CameraCapture>();
        camera.requestPermission();
        if (!camera.hasCamera()) {
            // Nothing to wait for: say so rather than leave the user waiting.
            engine().log().warning("aaa OpenGalleryPlugin-60: no camera on this device");
            // The check matters: calling an empty std::function throws std::bad_function_call.
            if (avisoSinCamara) avisoSinCamara();
            return;
        }
        TakePicture(kTamanoMaximo);
        // The screen orientation stays as the host has it: no host here rotates.
        return;
    }
    std::weak_ptr<OpenGalleryPlugin> self = handle<OpenGalleryPlugin>();
    engine().services().get<GalleryPicker>().pickImage(
        [self](const std::string& path) {
            // The lock alone is not enough: a component already marked for destruction can still
            // be locked, hence the second test.
            if (auto me = self.lock(); me && !me->destroying()) me->galeriaRespondio(path);
        },
        "Select a PNG image", "image/png");
}

void OpenGalleryPlugin::TakePicture(int maxSize) {
    std::weak_ptr<OpenGalleryPlugin> self = handle<OpenGalleryPlugin>();
    Permission permission = engine().services().get<CameraCapture>().takePicture(
        [self, maxSize](const std::string& path) {
            if (auto me = self.lock(); me && !me->destroying()) me->camaraRespondio(path, maxSize);
        },
        maxSize, true, PreferredCamera::Default);
    engine().log().info("Permission result: " + std::string(permissionName(permission)));
    // Written as soon as the request has been made, without waiting for the camera's answer.
    engine().services().get<PreferenceStore>().setInt(claves::kStopLoading, 1);
}

void OpenGalleryPlugin::camaraRespondio(const std::string& path, int maxSize) {
    // Saved before the empty check, so an answer without a path replaces the stored one with an
    // empty string.
    engine().services().get<PreferenceStore>().setString(claves::kImagesPath, path);
    engine().log().info("Image path: " + path);
    if (path.empty()) return;
    auto foto = engine().services().get<CameraCapture>().loadImageAtPath(path, maxSize, true, true,
                                                                         false);
    if (!foto) {
        engine().log().info("Couldn't load texture from " + path);
        return;
    }
    // Replaced only after a successful load, so a failure keeps the previous photo.
    texture = foto;
    mostrar(texture, path);
}

void OpenGalleryPlugin::galeriaRespondio(const std::string& path) {
    engine().log().info("Image path: " + path);
    if (path.empty()) return;
    auto foto = engine().services().get<GalleryPicker>().loadImageAtPath(path, kTamanoMaximo, true,
                                                                          true, false);
    if (!foto) {
        engine().log().info("Couldn't load texture from " + path);
        return;
    }
    if (Camera* cam = Camera::main()) {
        GameObject& quad = createQuad(engine(), "VistaPreviaFoto");
        const Vector3 forward = cam->transform().forward();
        // The quad stands 2.5 units ahead of the camera, and looking at a point further along the
        // same direction gives it the camera's facing.
        const Vector3 at = cam->transform().position() + forward * kDistanciaVistaPrevia;
        quad.transform().setPosition(at);
        quad.transform().lookAt(at + forward);
        // One unit wide, with the height following the photo's proportions: 1080 x 810 gives 0.75.
        quad.transform().setLocalScale(
            {1.0f, static_cast<float>(foto->height()) / static_cast<float>(foto->width()), 1.0f});
        if (auto* r = quad.getComponent<Renderer>()) {
            const auto& m = r->material();
            if (!m->shader() || !m->shader()->isSupported()) m->setShader(Shader::find("Diffuse"));
            m->setMainTexture(foto);
        }
        // The routine gets a weak handle because the quad may be destroyed by something else
        // during the five-second wait.
        startRoutine(destruirVistaPrevia(quad.handle()));
    } else {
        engine().log().warning("aaa OpenGalleryPlugin-120: no main camera for the preview");
    }
    // Runs with or without a main camera; only the quad depends on one.
    mostrar(foto, path);
}

Routine OpenGalleryPlugin::destruirVistaPrevia(std::weak_ptr<GameObject> quad) {
    co_await waitSeconds(kSegundosVistaPrevia);
    if (auto q = quad.lock(); q && !q->destroying()) engine().destroy(*q);
}

void OpenGalleryPlugin::OnPhotoPick(std::string filePath) {
    startRoutine(LoadImageinImageView(filePath));
    engine().services().get<PreferenceStore>().setString(claves::kImagesPath, filePath);
}

// The path is taken by value so that the coroutine owns a copy; a reference could dangle while it
// is suspended.
Routine OpenGalleryPlugin::LoadImageinImageView(std::string filePath) {
    www = engine().services().get<HttpClient>().get("file://" + filePath);
    // The request is only waited for. Its result is not read here: OnImageReceived() loads the
    // photo from the path itself.
    co_await waitDone(www);
    www.reset();
    OnImageReceived(filePath);
    // Set after the load attempt whether or not the photo could be decoded.
    engine().services().get<PreferenceStore>().setInt(claves::kStopLoading, 1);
}

void OpenGalleryPlugin::OnImageReceived(const std::string& path) {
    auto foto = engine().services().get<CameraCapture>().loadImageAtPath(path, kTamanoMaximo, true,
                                                                         true, false);
    // An undecodable file leaves the photo view as it was, as on the other routes.
    if (!foto) {
        engine().log().info("Couldn't load texture from " + path);
        return;
    }
    texture = foto;
    mostrar(texture, path);
}

// `foto` must not be null, since spriteEntero() reads its size; the callers return early on a
// failed load. The event comes after the sprite is set, so listeners find the view already
// updated.
void OpenGalleryPlugin::mostrar(const std::shared_ptr<Texture>& foto, const std::string& path) {
    if (auto img = imgNueva.lock()) img->sprite = spriteEntero(foto);
    fotoMostrada.invoke("OpenGalleryPlugin.fotoMostrada", path);
}

}  // namespace bc
