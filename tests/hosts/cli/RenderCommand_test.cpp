// `bailacaras render` as a process: its arguments, its errors and exit codes,
// and a whole dance checked from outside with ffprobe and ffmpeg.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Salida {
    int codigo = -1;
    std::string texto;  // standard output and error together
};

std::string entrecomillar(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Salida ejecutar(const std::string& orden) {
    Salida s;
    FILE* p = ::popen((orden + " 2>&1").c_str(), "r");
    if (!p) return s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.texto.append(buf, n);
    const int estado = ::pclose(p);
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return s;
}

// The command run in `carpeta` with `args`.
Salida render(const bc::test::TempDir& carpeta, const std::string& args) {
    return ejecutar("cd " + entrecomillar(carpeta.path().string()) + " && " +
                    entrecomillar(BC_CLI) + " render " + args);
}

TEST(RenderCommand, WithNoArgumentsRendersTheFirstDanceOfTheSamplePortrait) {
    bc::test::TempDir carpeta;
    Salida s = render(carpeta, "");
    ASSERT_EQ(s.codigo, 0) << s.texto;
    EXPECT_TRUE(fs::exists(carpeta.file("baile-1.mp4"))) << s.texto;
    EXPECT_NE(s.texto.find("baile-1.mp4"), std::string::npos) << "it says where the video is";
    for (const char* paso : {"start-up", "photo", "capture", "dance choice", "dance", "result"})
        EXPECT_NE(s.texto.find(std::string("render: ") + paso), std::string::npos) << paso;
    EXPECT_NE(s.texto.find("100%"), std::string::npos) << "progress lines off a terminal";
}

TEST(RenderCommand, HelpAndUsageErrors) {
    bc::test::TempDir carpeta;
    Salida ayuda = render(carpeta, "--help");
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_NE(ayuda.texto.find("usage: bailacaras render"), std::string::npos);
    struct Caso {
        const char* args;
        const char* dice;
    };
    const Caso casos[] = {
        {"--dance 9", "--dance wants a whole number from 1 to 8, not '9'"},
        {"--dance 0", "--dance wants a whole number from 1 to 8"},
        {"--dance two", "not 'two'"},
        {"--dance", "--dance wants a value"},
        {"--frame 0", "--frame wants a whole number"},
        {"--size 540", "--size wants WxH"},
        {"--auto-fit --zoom 2", "exclude each other"},
        {"--zoom -1", "--zoom wants a number above 0"},
        {"--offset 3", "--offset wants X,Y"},
        {"--fast", "unknown option '--fast'"},
    };
    for (const Caso& k : casos) {
        Salida s = render(carpeta, k.args);
        EXPECT_EQ(s.codigo, 2) << k.args << "\n" << s.texto;
        EXPECT_NE(s.texto.find(k.dice), std::string::npos) << k.args << "\n" << s.texto;
        EXPECT_NE(s.texto.find("usage:"), std::string::npos) << k.args;
    }
    EXPECT_TRUE(fs::is_empty(carpeta.path())) << "a usage error writes nothing";
}

TEST(RenderCommand, ABadPhotoOrAnUnwritableOutputFailsWithAClearErrorAndWritesNothing) {
    bc::test::TempDir carpeta;
    {
        std::ofstream(carpeta.file("no-es-foto.png")) << "this is text, not a picture";
    }
    struct Caso {
        std::string args;
        std::string dice;
    };
    const Caso casos[] = {
        {"--photo no-es-foto.png -o v.mp4", "cannot read the photo no-es-foto.png"},
        {"--photo no-existe.jpg -o v.mp4", "cannot read the photo no-existe.jpg"},
        {"-o /dev/null/v.mp4", "cannot write /dev/null/v.mp4"},
        {"-o no-hay-carpeta/v.mp4", "cannot write no-hay-carpeta/v.mp4: no folder"},
        {"-o .", "cannot write .: it is a folder"},
    };
    for (const Caso& k : casos) {
        Salida s = render(carpeta, k.args);
        EXPECT_EQ(s.codigo, 1) << k.args << "\n" << s.texto;
        EXPECT_NE(s.texto.find(k.dice), std::string::npos) << k.args << "\n" << s.texto;
    }
    EXPECT_FALSE(fs::exists(carpeta.file("v.mp4")));
}

// ---- a whole dance, checked from outside -----------------------------------------

std::vector<float> sonidoMono(const std::string& fichero, int rate) {
    const std::string orden = "ffmpeg -v error -i " + entrecomillar(fichero) +
                              " -map 0:a:0 -ac 1 -ar " + std::to_string(rate) + " -f f32le -";
    FILE* p = ::popen(orden.c_str(), "r");
    std::vector<float> out;
    if (!p) return out;
    float buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, sizeof(float), 4096, p)) > 0) out.insert(out.end(), buf, buf + n);
    ::pclose(p);
    return out;
}

// The sound's level in windows of `ventana` samples.
std::vector<double> envolvente(const std::vector<float>& s, std::size_t ventana) {
    std::vector<double> out;
    for (std::size_t i = 0; i + ventana <= s.size(); i += ventana) {
        double suma = 0;
        for (std::size_t j = i; j < i + ventana; ++j) suma += double(s[j]) * s[j];
        out.push_back(std::sqrt(suma / ventana));
    }
    return out;
}

double rms(const std::vector<double>& env, std::size_t desde, std::size_t n) {
    double suma = 0;
    for (std::size_t i = desde; i < desde + n && i < env.size(); ++i) suma += env[i] * env[i];
    return std::sqrt(suma / n);
}

TEST(RenderCommand, DanceTwoOfARealPhotoIsA22SecondMp4OfTheRulesSizeWithTheDancesMusic) {
    bc::test::TempDir carpeta;
    const std::string foto = std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png";
    Salida s = render(carpeta, "--photo " + entrecomillar(foto) + " --dance 2 --frame 2 -o d2.mp4");
    ASSERT_EQ(s.codigo, 0) << s.texto;
    const std::string video = carpeta.file("d2.mp4");

    // The streams: a 1080x1920 phone of the fast class caps the video at 540.
    Salida streams = ejecutar("ffprobe -v error -show_entries stream=codec_name,width,height,"
                              "nb_read_frames -count_frames -of compact=p=0 " + entrecomillar(video));
    ASSERT_EQ(streams.codigo, 0) << streams.texto;
    std::istringstream lineas(streams.texto);
    std::string v, a;
    std::getline(lineas, v);
    std::getline(lineas, a);
    EXPECT_NE(v.find("codec_name=h264|width=540|height=960"), std::string::npos) << v;
    EXPECT_NE(a.find("codec_name=aac"), std::string::npos) << a;
    const int frames = std::stoi(v.substr(v.find("nb_read_frames=") + 15));
    EXPECT_NEAR(frames, 660, 1);

    Salida duracion = ejecutar("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                               entrecomillar(video));
    EXPECT_NEAR(std::stod(duracion.texto), 22.0, 0.1);

    // A keyframe every 3 s.
    Salida claves = ejecutar("ffprobe -v error -select_streams v -skip_frame nokey -show_entries "
                             "frame=pts_time -of csv=p=0 " + entrecomillar(video));
    std::vector<double> tiempos;
    std::istringstream ts(claves.texto);
    for (std::string t; std::getline(ts, t);)
        if (!t.empty()) tiempos.push_back(std::stod(t));
    ASSERT_EQ(tiempos.size(), 8u) << claves.texto;
    for (std::size_t i = 0; i < tiempos.size(); ++i) EXPECT_NEAR(tiempos[i], 3.0 * i, 0.04);

    // The sound is the dance's track: it starts with the video, at the track's level.
    constexpr int kRate = 8000;
    constexpr std::size_t kVentana = kRate / 20;  // 50 ms
    const auto sonido = sonidoMono(video, kRate);
    const auto original = sonidoMono(std::string(BC_ASSETS_DIR) + "/music/baile2.ogg", kRate);
    const auto grabado = envolvente(sonido, kVentana);
    const auto pista = envolvente(original, kVentana);
    ASSERT_GE(grabado.size(), 400u);
    ASSERT_GE(pista.size(), 440u);
    const std::size_t n = 400;  // 20 s compared
    int mejorDesfase = 0;
    double mejor = -1;
    for (int d = -40; d <= 40; ++d) {  // ±2 s
        double suma = 0, ea = 0, eb = 0;
        for (std::size_t i = 40; i < n; ++i) {
            const double x = grabado[i], y = pista[static_cast<std::size_t>(int(i) + d)];
            suma += x * y;
            ea += x * x;
            eb += y * y;
        }
        const double r = suma / std::sqrt(ea * eb + 1e-20);
        if (r > mejor) mejor = r, mejorDesfase = d;
    }
    EXPECT_LE(std::abs(mejorDesfase), 2) << "the music starts within 0.1 s of the video";
    EXPECT_GT(mejor, 0.95) << "the sound follows the track's loudness";
    const double db = 20 * std::log10(rms(grabado, 0, n) / rms(pista, 0, n));
    EXPECT_NEAR(db, 0.0, 1.5) << "recorded at the track's level";

    // The waveform itself, not only its loudness: the Christmas variant keeps the
    // beat and the level and correlates at 0.93; the track itself at 0.999.
    // 5 s from the second second, lags within 0.1 s.
    double mejorOnda = -1;
    int desfaseOnda = 0;
    ASSERT_GE(sonido.size(), 6u * kRate);
    for (int d = -kRate / 10; d <= kRate / 10; ++d) {
        double suma = 0, ea = 0, eb = 0;
        for (std::size_t i = kRate; i < 6u * kRate; ++i) {
            const double x = sonido[i], y = original[static_cast<std::size_t>(int(i) + d)];
            suma += x * y;
            ea += x * x;
            eb += y * y;
        }
        const double r = suma / std::sqrt(ea * eb + 1e-20);
        if (r > mejorOnda) mejorOnda = r, desfaseOnda = d;
    }
    EXPECT_GT(mejorOnda, 0.98) << "the recorded sound is the track's (best lag " << desfaseOnda
                              << " samples)";
}

}  // namespace
