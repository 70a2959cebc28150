// The rate-us dialog: a white card over a veil, a title and the question, five
// star buttons, cancel and send, and the thank-you toast. Texts in English with
// a Spanish translation; the store address is the build's setting.

#include "app/AppScenes.h"
#include "app/RateUs.h"
#include "app/toastMessage.h"
#include "common/AppArt.h"
#include "common/AppLook.h"
#include "platform/settings/Settings.h"

namespace bc {

using namespace look;

namespace {

// The dialog's own English texts, as the translation for English devices.
LanguageText englishTexts() {
    // Only the language is added, so the English wording stays in one place.
    LanguageText t = RateUs::textosIngles();
    t.Lang = SystemLanguage::English;
    return t;
}

LanguageText spanishTexts() {
    LanguageText t;
    t.Lang = SystemLanguage::Spanish;
    t.Tittle = "Valóranos";
    t.Description =
        "¿Te gusta la app? Si te ha gustado, nos encantaría que nos valoraras con 5 estrellas.";
    t.Cancel = "Cancelar";
    t.Send = "Enviar";
    t.Mssg1star = "Lo sentimos. Intentaremos mejorar :(";
    t.Mssg2star = ":( aún nos queda mucho por mejorar. Gracias por tu opinión.";
    t.Mssg3star = "Vaya, aún tenemos que mejorar. Gracias por tu opinión. :)";
    t.Mssg4star = "Gracias por tu opinión. Nos alegra que te guste e intentaremos mejorarla :)";
    t.Mssg5star = "¡Genial! ¡Nos hace felices que te guste! :)";
    return t;
}

}  // namespace

// RateUs sits on the root, with the card below it and the message layer inside the card. That
// split lets agradecer hide the texts and buttons while the card stays up behind the toast. The
// caller reaches the whole dialog through the returned component's gameObject().
RateUs& construirPanelRateUs(Engine& e, GameObject& canvas, bool visible) {
    GameObject& raiz = cubre(e, "RateUs", canvas);
    imagen(raiz, nullptr, kVelo);  // keeps taps off the screen below
    RateUs& rate = raiz.addComponent<RateUs>();

    GameObject& tarjeta = caja(e, "RateUsFondo", raiz, {0, 0}, {900, 1000});
    Image& fondoImagen = imagen(tarjeta, nullptr);
    // Taps on the card pass through to the veil, which still stops them.
    fondoImagen.raycastTarget = false;
    // Corners are rounded only when the card's picture cannot be had and a plain shape stands in
    // for it.
    if (!spriteApp(e, "rateus_fondo1")) fondoImagen.cornerRadius = 64;

    GameObject& mensaje = cubre(e, "RateUsMensaje", tarjeta);
    Text& titulo =
        texto(e, "RateUsTitulo", mensaje, {0, 125}, {800, 110}, "", {72.0f, kTinta, true});
    Text& pregunta = texto(e, "RateUsPregunta", mensaje, {0, -15}, {760, 180}, "",
                           {40.0f, Color(0.30f, 0.24f, 0.42f, 1.0f), false});
    pregunta.lineSpacing = 1.15f;

    for (int i = 1; i <= 5; ++i) {
        // Centres run from -320 to 320 in steps of 160, with star 3 at 0. At 140 wide, the stars
        // leave gaps of 20 between them.
        GameObject& o = caja(e, "Estrella" + std::to_string(i), mensaje,
                             {-320.0f + 160.0f * (i - 1), -185}, {140, 140});
        // Made without a picture: start() puts the empty star in, once the sprites below are set.
        Image& img = imagen(o, nullptr);
        img.preserveAspect = true;
        Button& b = o.addComponent<Button>();
        b.colors.pressedColor = Color(0.8f, 0.8f, 0.8f, 1.0f);
        alPulsar<RateUs>(b, rate, [i](RateUs& r) { r.StarPressed(i); });
        // The order matters, because StarPressed fills by index: star 3 has to be stars[2].
        rate.stars.push_back(b.handle<Button>());
    }

    const EstiloBoton claro{Color(0.90f, 0.96f, 0.94f, 1.0f), RateUs::kAcento, 48.0f, false};
    Button& cancelar =
        boton(e, "RateUsCancelar", mensaje, {-195, -370}, {350, 120}, "Cancel", claro);
    alPulsar<RateUs>(cancelar, rate, [](RateUs& r) { r.CloseRateUs(); });
    // The label is found as a Text below the button and dereferenced untested, so boton has to go
    // on making one. start() then replaces the "Cancel" given above with the text for the device's
    // language.
    Text& cancelarTexto = *cancelar.getComponentInChildren<Text>(true);
    Button& enviar = boton(e, "RateUsEnviar", mensaje, {195, -370}, {350, 120}, "Send", claro);
    alPulsar<RateUs>(enviar, rate, [](RateUs& r) { r.SendRate(); });
    Text& enviarTexto = *enviar.getComponentInChildren<Text>(true);
    enviar.gameObject().setActive(false);  // shown once a star is chosen

    // The thank-you toast sits above the dialog, outside it.
    Text& gracias =
        texto(e, "RateUsGracias", canvas, {0, -60}, {760, 460}, "", {54.0f, Color::black(), true});
    gracias.lineSpacing = 1.15f;
    gracias.setEnabled(false);
    toastMessage& toast = gracias.gameObject().addComponent<toastMessage>();
    toast.txt = gracias.handle<Text>();

    // These fields have to be set before start() runs, since it writes texts, sprites and colours
    // through them. One left out raises no error: its part of the dialog just stays as built.
    rate.title = titulo.handle<Text>();
    rate.description = pregunta.handle<Text>();
    rate.btn_cancel = cancelarTexto.handle<Text>();
    rate.btn_send_text = enviarTexto.handle<Text>();
    rate.thanks = toast.handle<toastMessage>();
    rate.mainMessageCanvas = mensaje.handle();
    rate.btn_send = enviar.gameObject().handle();
    rate.fondo = tarjeta.handle();
    rate.estrellaSin = spriteApp(e, "estrella_sin");
    rate.estrellaCon = spriteApp(e, "estrella_con");
    rate.fondoSprite1 = spriteApp(e, "rateus_fondo1");
    rate.fondoSprite2 = spriteApp(e, "rateus_fondo2");
    rate.urlAndroid = e.services().get<Settings>().storeAppUrl;
    // English goes first because textos() falls back on the first entry, so a device in neither
    // language gets English.
    rate.languagesTexts = {englishTexts(), spanishTexts()};

    // Hides card, veil and buttons together, but not the toast, which hangs from the canvas. A
    // dialog built hidden is shown later by activating this root.
    raiz.setActive(visible);
    return rate;
}

}  // namespace bc
