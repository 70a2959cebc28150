/*
 * Runs the rating dialog from its first showing to its closing, with the chosen number of stars
 * kept in the preference store and not in the component. StarPressed writes the number, SendRate
 * reads it to decide on the store page, and agradecer reads it again for the message before
 * putting it back to 1. start() dresses the dialog for its first showing, and CloseRateUs empties
 * the stars on the way out. Scene objects are held weakly, so a part that is unset or gone is
 * skipped.
 */
#include "app/RateUs.h"

#include "common/StoredEntries.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Image.h"

namespace bc {

namespace {

// A star button's picture: the graphic it tints, else the image on its object.
Image* imagenDe(const std::weak_ptr<Button>& boton) {
    auto b = boton.lock();
    if (!b) return nullptr;
    // The cast gives null both when the button has no target graphic and when that graphic is not
    // an Image. The lookup on the button's own object can come back null too, so callers test the
    // result.
    if (auto* img = dynamic_cast<Image*>(b->targetGraphic())) return img;
    return b->getComponent<Image>();
}

Image* imagenDe(const std::weak_ptr<GameObject>& objeto) {
    auto o = objeto.lock();
    return o ? o->getComponent<Image>() : nullptr;
}

void mostrar(const std::weak_ptr<GameObject>& objeto, bool visible) {
    if (auto o = objeto.lock()) o->setActive(visible);
}

void ponerTexto(const std::weak_ptr<Text>& campo, const std::string& texto) {
    if (auto t = campo.lock()) t->text = texto;
}

void colorear(const std::weak_ptr<Text>& campo, const Color& color) {
    if (auto t = campo.lock()) t->color = color;
}

}  // namespace

LanguageText RateUs::textosIngles() {
    // Lang is not set here. Since textos() matches on it, whoever puts these texts into
    // languagesTexts has to set it first.
    LanguageText t;
    t.Tittle = "Rate Us";
    t.Description =
        "Do you like the app? If you liked it we would love you to rate us with 5 stars.";
    t.Cancel = "Cancel";
    t.Send = "Send";
    t.Mssg1star = "We are sorry. We will try to improve :(";
    t.Mssg2star = ":( we still have a lot to improve. Thanks for the feedbak.";
    t.Mssg3star = "Wow, we still have to improve. Thanks for the feedbak. :)";
    t.Mssg4star =
        "Thanks for the feedback. We are glad you like it and we will try to improve it :)";
    t.Mssg5star = "Great! It makes us happy that you like it! :)";
    return t;
}

LanguageText RateUs::textos() const {
    if (languagesTexts.empty()) return textosIngles();
    LanguageText elegido = languagesTexts.front();
    const SystemLanguage idioma =
        gameObject().engine().services().get<DeviceInfo>().systemLanguage();
    // The loop does not stop at a match, so a later entry for the same language replaces an
    // earlier one. With English then Spanish entries, a Spanish device ends on the second and a
    // French one keeps the first.
    for (const LanguageText& t : languagesTexts) {
        if (t.Lang == idioma) elegido = t;
    }
    return elegido;
}

void RateUs::start() {
    for (const auto& estrella : stars) {
        if (Image* img = imagenDe(estrella)) img->sprite = estrellaSin;
    }
    mostrar(mainMessageCanvas, true);
    if (Image* img = imagenDe(fondo)) img->sprite = fondoSprite1;

    // The labels are written only here, so languagesTexts has to be filled before start() runs.
    const LanguageText t = textos();
    ponerTexto(title, t.Tittle);
    ponerTexto(description, t.Description);
    ponerTexto(btn_cancel, t.Cancel);
    ponerTexto(btn_send_text, t.Send);

    colorear(btn_send_text, kAcento);
    colorear(btn_cancel, kAcento);
    for (const auto& estrella : stars) {
        if (Image* img = imagenDe(estrella)) img->color = kAcento;
    }
    if (Image* img = imagenDe(fondo)) img->color = kFondo;
}

void RateUs::StarPressed(int num) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (Image* img = imagenDe(stars[i])) {
            // i counts from 0 and num from 1: with num = 3, stars 0, 1 and 2 are filled and 3 and
            // 4 emptied, so a lower second choice also clears the extra stars.
            img->sprite = static_cast<int>(i) < num ? estrellaCon : estrellaSin;
        }
    }
    if (Image* img = imagenDe(fondo)) img->sprite = fondoSprite2;
    mostrar(btn_send, true);
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    prefs.setInt(claves::kRateToSend, num);
    prefs.flush();
}

void RateUs::SendRate() {
    Services& s = engine().services();
    PreferenceStore& prefs = s.get<PreferenceStore>();
    // Set for any number of stars, and flushed before the store page can take the user out of the
    // app.
    prefs.setInt(claves::kIsRated, 1);
    prefs.flush();
    // Four or five stars: the user is asked to rate on the store page. Whether
    // it opens changes nothing here; the dialog closes in any case.
    if (prefs.getInt(claves::kRateToSend, 1) > 3) {
        s.get<UrlOpener>().open(urlAndroid);
    }
    startRoutine(agradecer());
}

Routine RateUs::agradecer() {
    // Only the message is hidden, not the dialog's own object: deactivating that would stop this
    // routine, and the steps after the wait would not run.
    mostrar(mainMessageCanvas, false);
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    const int estrellas = prefs.getInt(claves::kRateToSend, 1);
    // A local copy that has to outlive the toast call, because mensaje points into it.
    const LanguageText t = textos();
    const std::string* mensaje = &t.Mssg5star;  // 5 and any other value
    switch (estrellas) {
        case 1:
            mensaje = &t.Mssg1star;
            break;
        case 2:
            mensaje = &t.Mssg2star;
            break;
        case 3:
            mensaje = &t.Mssg3star;
            break;
        case 4:
            mensaje = &t.Mssg4star;
            break;
        default:
            break;
    }
    if (auto toast = thanks.lock()) toast->showToast(*mensaje);
    co_await waitSeconds(3);

    PreferenceStore& luego = engine().services().get<PreferenceStore>();
    // 1 is also the value the reads fall back to when nothing is stored.
    luego.setInt(claves::kRateToSend, 1);
    luego.flush();
    CloseRateUs();
    // Still this step, although closing stopped the routine: ready for the next showing.
    mostrar(mainMessageCanvas, true);
}

void RateUs::CloseRateUs() {
    mostrar(btn_send, true);
    for (const auto& estrella : stars) {
        if (Image* img = imagenDe(estrella)) img->sprite = estrellaSin;
    }
    // Comes last because it also stops this component's routines, agradecer among them when that
    // is the caller.
    gameObject().setActive(false);
}

}  // namespace bc
