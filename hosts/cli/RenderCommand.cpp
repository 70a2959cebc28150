#include "hosts/cli/RenderCommand.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/AppScenes.h"
#include "app/MusicManager.h"
#include "app/initScript.h"
#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "hosts/cli/RenderRoad.h"
#include "hosts/cli/SamplePortrait.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/files/RecordedVideos.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageLoader.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "platform/ui/ScriptedClicks.h"
#include "recording/ReplayCam.h"

namespace bc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: bailacaras render [--photo FILE] [--dance N] [--frame N]\n"
    "                         [--auto-fit | --zoom Z --offset X,Y --rotate DEG]\n"
    "                         [--size WxH] [-o OUT.mp4] [--verbose]\n"
    "\n"
    "Runs the app headless, faster than real time, from start-up through the photo\n"
    "screen and the dance choice to a whole dance, and writes the dance's video.\n"
    "\n"
    "  --photo FILE    a PNG or JPEG portrait (default: a sample portrait the app draws)\n"
    "  --dance N       the dance, 1 to 8 (5 to 8 are the Christmas ones; default 1)\n"
    "  --frame N       the picture frame, from 1 (default 1)\n"
    "  --auto-fit      frame the face automatically (the default)\n"
    "  --zoom Z --offset X,Y --rotate DEG   frame it by hand instead\n"
    "  --size WxH      the phone's screen in pixels (default 1080x1920; the video is\n"
    "                  half of it, its shorter side at most 540)\n"
    "  -o OUT.mp4      where the video goes (default baile-N.mp4)\n"
    "  --verbose       print the app's log\n"
    "\n"
    "Exit code: 0 written, 1 failed (photo, recording, output), 2 bad arguments.\n";

struct Pedido {
    std::string foto;
    int baile = 1;
    int marco = 1;
    Encuadre encuadre;
    bool autoFitPedido = false, aMano = false;
    int ancho = 1080, alto = 1920;
    std::string salida;
    bool verbose = false;
};

struct ErrorDeUso {
    std::string mensaje;
};

std::optional<double> numero(const std::string& s) {
    try {
        std::size_t fin = 0;
        double v = std::stod(s, &fin);
        if (fin != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

int entero(const std::string& opcion, const std::string& s, int min, int max) {
    std::optional<double> v = numero(s);
    if (!v || *v != static_cast<int>(*v) || *v < min || *v > max)
        throw ErrorDeUso{opcion + " wants a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + s + "'"};
    return static_cast<int>(*v);
}

float real(const std::string& opcion, const std::string& s) {
    std::optional<double> v = numero(s);
    if (!v) throw ErrorDeUso{opcion + " wants a number, not '" + s + "'"};
    return static_cast<float>(*v);
}

Pedido leerPedido(const std::vector<std::string>& args, bool& ayuda) {
    Pedido p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valor = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw ErrorDeUso{a + " wants a value"};
            return args[++i];
        };
        if (a == "-h" || a == "--help") {
            ayuda = true;
        } else if (a == "--photo") {
            p.foto = valor();
        } else if (a == "--dance") {
            p.baile = entero(a, valor(), 1, 8);
        } else if (a == "--frame") {
            p.marco = entero(a, valor(), 1, 1000);
        } else if (a == "--auto-fit") {
            p.autoFitPedido = true;
        } else if (a == "--zoom") {
            p.encuadre.zoom = real(a, valor());
            if (p.encuadre.zoom <= 0) throw ErrorDeUso{"--zoom wants a number above 0"};
            p.aMano = true;
        } else if (a == "--offset") {
            const std::string& v = valor();
            const auto coma = v.find(',');
            if (coma == std::string::npos) throw ErrorDeUso{"--offset wants X,Y, not '" + v + "'"};
            p.encuadre.offsetX = real(a, v.substr(0, coma));
            p.encuadre.offsetY = real(a, v.substr(coma + 1));
            p.aMano = true;
        } else if (a == "--rotate") {
            p.encuadre.rotacion = real(a, valor());
            p.aMano = true;
        } else if (a == "--size") {
            const std::string& v = valor();
            const auto x = v.find('x');
            if (x == std::string::npos) throw ErrorDeUso{"--size wants WxH, not '" + v + "'"};
            p.ancho = entero(a, v.substr(0, x), 64, 4096);
            p.alto = entero(a, v.substr(x + 1), 64, 4096);
        } else if (a == "-o" || a == "--out") {
            p.salida = valor();
        } else if (a == "--verbose") {
            p.verbose = true;
        } else {
            throw ErrorDeUso{"unknown option '" + a + "'"};
        }
    }
    if (p.autoFitPedido && p.aMano)
        throw ErrorDeUso{"--auto-fit and --zoom/--offset/--rotate exclude each other"};
    p.encuadre.autoFit = !p.aMano;
    if (p.salida.empty()) p.salida = "baile-" + std::to_string(p.baile) + ".mp4";
    return p;
}

// A bar on a terminal, plain lines otherwise (a log, a pipe).
class Progreso {
  public:
    Progreso() : terminal_(isatty(STDERR_FILENO) == 1) {}
    void paso(const std::string& nombre) {
        cerrarBarra();
        std::fprintf(stderr, "render: %s\n", nombre.c_str());
    }
    void avance(double fraccion, const std::string& texto) {
        const int pct = static_cast<int>(std::clamp(fraccion, 0.0, 1.0) * 100);
        if (pct == ultimo_ && texto == ultimoTexto_) return;
        ultimoTexto_ = texto;
        if (terminal_) {
            const int llenos = pct * 30 / 100;
            std::fprintf(stderr, "\r[%s%s] %3d%% %s", std::string(llenos, '#').c_str(),
                         std::string(30 - llenos, '.').c_str(), pct, texto.c_str());
            std::fflush(stderr);
            barra_ = true;
        } else if (pct / 10 != ultimo_ / 10 || pct == 100) {
            if (pct != ultimo_) std::fprintf(stderr, "render: %3d%% %s\n", pct, texto.c_str());
        }
        ultimo_ = pct;
    }
    void cerrarBarra() {
        if (barra_) std::fputc('\n', stderr);
        barra_ = false;
    }

  private:
    bool terminal_;
    bool barra_ = false;
    int ultimo_ = -1;
    std::string ultimoTexto_;
};

struct Fallo {
    std::string mensaje;
};

// A temporary data folder for the run, removed with it.
class CarpetaTemporal {
  public:
    CarpetaTemporal() {
        std::string plantilla = (fs::temp_directory_path() / "bailacaras-render-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) throw Fallo{"cannot make a temporary folder"};
        ruta_ = plantilla;
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        fs::remove_all(ruta_, ec);
    }
    const fs::path& ruta() const { return ruta_; }

  private:
    fs::path ruta_;
};

class Camino {
  public:
    explicit Camino(HeadlessHost& host) : host_(host) {}

    // Clicks the named button as soon as it takes a click; false after `segundos`.
    bool tocar(const std::string& nombre, double segundos) {
        Engine& e = host_.engine();
        return host_.runUntil(
            [&] {
                if (!clickObject(e, host_.scriptedInput(), nombre)) return false;
                host_.runFrames(3);
                return true;
            },
            segundos);
    }
    bool existe(const std::string& nombre) const { return host_.find(nombre) != nullptr; }
    bool llegarA(std::string_view escena, double segundos) {
        return host_.runUntil([&] { return host_.engine().activeSceneName() == escena; }, segundos);
    }
    std::string escena() const { return host_.engine().activeSceneName(); }

  private:
    HeadlessHost& host_;
};

// A dance scene without its stage starts no music: start the dance's track,
// as the stage does when it wakes, so the video has the dance's sound.
void asegurarMusica(Engine& e, int baile) {
    MusicManager* m = MusicManager::Instance;
    if (!m) return;
    std::weak_ptr<AudioSource>* pista = m->pista(baile);
    std::shared_ptr<AudioSource> fuente;
    if (pista) fuente = pista->lock();
    if (!fuente || (m->actual.lock() == fuente && fuente->isPlaying())) return;
    e.log().info("render: the dance scene started no music; playing track " +
                 std::to_string(baile));
    switch (baile) {
        case 1: m->PlayB1(); break;
        case 2: m->PlayB2(); break;
        case 3: m->PlayB3(); break;
        case 4: m->PlayB4(); break;
        case 5: m->PlayB5(); break;
        case 6: m->PlayB6(); break;
        case 7: m->PlayB7(); break;
        default: m->PlayB8(); break;
    }
}

// The road plays the menu music and one dance's track: only those two are
// decoded (the nine decoded tracks would be most of the run's memory); the
// player's other sources get no clip and stay silent.
class SoloLasPistasDelCamino final : public AudioClipLoader {
  public:
    SoloLasPistasDelCamino(AudioClipLoader& real, int baile)
        : real_(real), menu_(rutaMusica(0)), baile_(rutaMusica(baile)) {}
    std::shared_ptr<const AudioClip> load(const std::string& path) override {
        if (path != menu_ && path != baile_) return nullptr;
        return real_.load(path);
    }

  private:
    AudioClipLoader& real_;
    std::string menu_, baile_;
};

void comprobarSalida(const fs::path& salida) {
    std::error_code ec;
    if (fs::is_directory(salida, ec)) throw Fallo{"cannot write " + salida.string() + ": it is a folder"};
    const fs::path carpeta = salida.has_parent_path() ? salida.parent_path() : fs::path(".");
    if (!fs::is_directory(carpeta, ec))
        throw Fallo{"cannot write " + salida.string() + ": no folder " + carpeta.string()};
    if (::access(carpeta.c_str(), W_OK) != 0 ||
        (fs::exists(salida, ec) && ::access(salida.c_str(), W_OK) != 0))
        throw Fallo{"cannot write " + salida.string() + ": permission denied"};
}

std::string ultimasLineas(Log& log, std::size_t n) {
    const auto& lineas = log.lines();
    std::string out;
    for (std::size_t i = lineas.size() > n ? lineas.size() - n : 0; i < lineas.size(); ++i)
        out += "  " + lineas[i].text + "\n";
    return out;
}

void render(const Pedido& p, Progreso& progreso) {
    const fs::path salida = p.salida;
    comprobarSalida(salida);
    CarpetaTemporal temporal;
    const fs::path datos = temporal.ruta() / "data";
    fs::create_directories(datos);

    // The photo: the one given, checked now, else the sample portrait.
    std::string foto = p.foto;
    if (foto.empty()) {
        foto = (temporal.ruta() / "retrato-muestra.png").string();
        const auto png = encodePng(*dibujarRetratoDeMuestra());
        FILE* f = std::fopen(foto.c_str(), "wb");
        if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size()) {
            if (f) std::fclose(f);
            throw Fallo{"cannot write the sample portrait"};
        }
        std::fclose(f);
    } else {
        Log propio;
        Log::setCurrent(&propio);
        auto textura = loadImageFile(foto, 1080);
        Log::setCurrent(nullptr);
        if (!textura) {
            std::string porque = propio.lines().empty() ? "" : ": " + propio.lines().back().text;
            throw Fallo{"cannot read the photo " + foto + porque};
        }
    }

    // The app reads the phone's screen (the video's size comes from it); the
    // screen is drawn at the video's size, as a phone rendering at a lower
    // resolution would, so the recorder takes each picture as it is.
    FakeDeviceInfo telefono;
    telefono.width = p.ancho;
    telefono.height = p.alto;
    const ReplayCam::Tamano dibujo = ReplayCam::tamanoVideo(
        p.ancho, p.alto, p.ancho > p.alto, calidadMaximaPara(telefono));
    HeadlessOptions opciones;
    opciones.screenWidth = dibujo.ancho;
    opciones.screenHeight = dibujo.alto;
    opciones.dataFolder = datos.string();
    opciones.echoLog = p.verbose;
    HeadlessHost host(opciones);
    Engine& e = host.engine();
    host.device().width = p.ancho;
    host.device().height = p.alto;
    SoloLasPistasDelCamino pistas(e.services().get<AudioClipLoader>(), p.baile);
    e.services().set<AudioClipLoader>(&pistas);

    // The real encoder, waiting for nothing but itself: simulated time runs
    // as fast as the machine draws and encodes.
    RecorderSettings grabacion;
    grabacion.outputFolder = recordedVideosFolder(host.files());
    grabacion.pacing = RecorderPacing::Simulated;
    FfmpegVideoRecorderFactory grabadoras(e.mainThread(), grabacion);
    e.services().set<VideoRecorderFactory>(&grabadoras);

    registerAppScenes(e);
    const RenderRoad camino = caminoDeRender();
    Camino c(host);
    auto fallar = [&](const std::string& que) {
        throw Fallo{que + " (in " + c.escena() + ")\n" + ultimasLineas(host.log(), 8)};
    };
    const std::string escenaBaile(escenas::escenaBaile(p.baile));
    e.sceneLoaded().add([&](const std::string& escena) {
        if (escena == escenaBaile) asegurarMusica(e, p.baile);
    });

    progreso.paso("start-up");
    host.loadScene(escenas::kInicio);
    if (!c.llegarA(escenas::kSplash, 5)) fallar("the splash menu did not come");
    if (!c.tocar("BotonEmpezar", 5)) fallar("the start button took no tap");
    if (!c.llegarA(escenas::kPonerCaras, 5)) fallar("the photo screen did not come");

    progreso.paso("photo " + (p.foto.empty() ? std::string("(the sample portrait)") : p.foto));
    bool cara = false;
    if (camino.entregarFoto) {
        if (!camino.entregarFoto(e, foto)) fallar("the photo screen did not take the photo");
        host.runFor(0.5);
        progreso.paso(p.encuadre.autoFit ? "framing: automatic" : "framing: by hand");
        if (camino.encuadrar && !camino.encuadrar(e, p.encuadre)) fallar("the framing failed");
        cara = true;
    } else {
        e.log().info("render: the photo screen has no photo route yet; skipped");
    }
    progreso.paso("capture");
    if (c.existe("BotonSiguiente")) {
        if (!c.tocar("BotonSiguiente", 5)) fallar("the capture button took no tap");
    } else {
        e.log().info("render: no BotonSiguiente on the photo screen; loading the dance choice");
        e.loadScene(escenas::kElegirEscena);
    }
    if (!cara && camino.ponerCaraDirecta && !camino.ponerCaraDirecta(e, foto))
        fallar("the face could not be made from the photo");
    if (!c.llegarA(escenas::kElegirEscena, 5)) fallar("the dance choice did not come");

    progreso.paso("dance choice: frame " + std::to_string(p.marco) + ", dance " +
                  std::to_string(p.baile) + " (" + escenaBaile + ")");
    const std::string botonMarco = "BotonMarco" + std::to_string(p.marco);
    if (c.existe(botonMarco)) {
        if (!c.tocar(botonMarco, 5)) fallar(botonMarco + " took no tap");
    } else {
        // No frame choice on this screen yet: store the choice as it would.
        PreferenceStore& prefs = host.prefs();
        prefs.setInt(claves::kMarco, p.marco);
        prefs.flush();
    }
    const std::string botonBaile = "BotonBaile" + std::to_string(p.baile);
    if (c.existe(botonBaile)) {
        if (!c.tocar(botonBaile, 5)) fallar(botonBaile + " took no tap");
    } else {
        // A dance choice without a button of that name: go as its navigation would.
        e.log().info("render: no " + botonBaile + " on the dance choice; loading the dance");
        host.prefs().setInt(claves::kBaile, p.baile);
        host.prefs().flush();
        e.loadScene(escenaBaile);
    }
    if (!c.llegarA(escenaBaile, 5)) fallar("the dance scene did not come");

    const double parar = ReplayCam::tiemposDelBaile(p.baile).parar;
    const double comprobar = ReplayCam::tiemposDelBaile(p.baile).comprobar;
    const double inicio = e.time().unscaledTimeExact();
    progreso.paso("dance (" + std::to_string(static_cast<int>(parar)) + " s of video)");
    GameObject* objetoCam = host.find("ReplayCam");
    ReplayCam* cam = objetoCam ? objetoCam->getComponent<ReplayCam>() : nullptr;
    if (!cam) fallar("the dance scene has no recorder");
    auto mostrado = [](const std::weak_ptr<GameObject>& o) {
        auto g = o.lock();
        return g && g->activeSelf();
    };
    char texto[64];
    const bool listo = host.runUntil(
        [&] {
            const double t = e.time().unscaledTimeExact() - inicio;
            std::snprintf(texto, sizeof texto, "%5.1f / %.1f s", std::min(t, parar), parar);
            progreso.avance(t / parar, texto);
            return mostrado(cam->panel) || mostrado(cam->vistaError);
        },
        comprobar + 2);
    progreso.cerrarBarra();
    if (!listo || !mostrado(cam->panel) || cam->ruta.empty()) fallar("the recording failed");

    progreso.paso("result");
    std::error_code ec;
    fs::copy_file(cam->ruta, salida, fs::copy_options::overwrite_existing, ec);
    if (ec) throw Fallo{"cannot write " + salida.string() + ": " + ec.message()};
    std::printf("%s\n", fs::absolute(salida).lexically_normal().c_str());
    std::fprintf(stderr, "render: wrote %s (%dx%d, %.1f s of dance %d)\n", salida.c_str(),
                 cam->videoWidth, cam->videoHeight, parar, p.baile);
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& args) {
    bool ayuda = false;
    Pedido pedido;
    try {
        pedido = leerPedido(args, ayuda);
    } catch (const ErrorDeUso& u) {
        std::fprintf(stderr, "bailacaras render: %s\n\n%s", u.mensaje.c_str(), kUsage);
        return 2;
    }
    if (ayuda) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Progreso progreso;
    try {
        render(pedido, progreso);
        return 0;
    } catch (const Fallo& f) {
        progreso.cerrarBarra();
        std::fprintf(stderr, "bailacaras render: %s\n", f.mensaje.c_str());
    } catch (const std::exception& ex) {
        progreso.cerrarBarra();
        std::fprintf(stderr, "bailacaras render: failed: %s\n", ex.what());
    }
    return 1;
}

}  // namespace bc
