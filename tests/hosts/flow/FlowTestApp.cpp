/*
 * Builds the scenes of a small app in code: each builder creates objects, hangs components on them
 * and gives its buttons click handlers, and flowTestApp() registers the builders by name. Boot and
 * JumpToMenu leave for the menu by themselves, the menu leads to the game by a tap, and the game
 * leads back by a key. Results show in log lines, stored entries, a written file and the state of
 * objects. Handlers run after their builder has returned, so they reach objects through weak
 * handles, and the engine, held by reference, must outlive them.
 */
#include "tests/hosts/flow/FlowTestApp.h"

#include <cmath>
#include <ctime>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/input/Input.h"
#include "platform/locale/LocaleBridge.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clipboard.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bc::test {

namespace {

// Rounds to the nearest whole number, halves away from zero (2.5 gives "3", -2.5 gives "-3"), so
// log lines carry no fractions. Inside this namespace the name hides the C library's round, which
// returns a number.
std::string round(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// Loads "Menu" at once, as the app's start-up scene hands over to its splash.
class JumpToMenu : public Component {
  public:
    void start() override { engine().loadScene("Menu"); }
};

// Logs what the world looks like, fetches the configuration, then loads "Menu".
class Boot : public Component {
  public:
    // Everything about the device, locale, clock and stored entries is logged before the request
    // is made, so a slow or failed request can't hold these lines back.
    void start() override {
        Services& s = engine().services();
        const DeviceInfo& d = s.get<DeviceInfo>();
        std::ostringstream line;
        line << "boot: screen " << d.screenWidth() << "x" << d.screenHeight() << ", "
             << systemLanguageName(d.systemLanguage()) << ", gpu " << d.graphicsMemorySizeMB()
             << ", ram " << d.systemMemorySizeMB() << ", cpu " << d.processorCount() << "x"
             << d.processorFrequencyMHz();
        logInfo(line.str());
        // A locale that can't be read costs only its own log line: the warning takes its place and
        // the start goes on.
        try {
            const LocaleBridge& l = s.get<LocaleBridge>();
            logInfo("boot: locale " + l.country() + " " + l.languageName());
        } catch (const LocaleError& e) {
            logWarning(std::string("boot: no locale: ") + e.what());
        }
        const std::time_t now = static_cast<std::time_t>(s.get<WallClock>().nowWholeSeconds());
        std::tm local{};
        localtime_r(&now, &local);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
        logInfo("boot: clock " + std::to_string(now) + ", local " + date);
        // The defaults -1 and "-" show up in the log when an entry isn't stored.
        const PreferenceStore& p = s.get<PreferenceStore>();
        logInfo("boot: stored baile " + std::to_string(p.getInt("baile", -1)) + ", ruta " +
                p.getString("borrarRuta", "-"));
        startRoutine(fetchAndGo());
    }

  private:
    // Waits for the request as a routine, then logs either the error or the size of the body. Both
    // ways end in loading "Menu", so the app gets there without a configuration too.
    Routine fetchAndGo() {
        Services& s = engine().services();
        // The path is joined on with no slash between, so the base address must bring its own.
        auto request =
            s.get<HttpClient>().get(s.get<Settings>().adServerBaseUrl + "get_app_cliente?id=7");
        co_await waitDone(request);
        if (request->failed())
            logError("boot: config failed: " + request->error());
        else
            logInfo("boot: config of " + std::to_string(request->body().size()) + " bytes");
        engine().loadScene("Menu");
    }
};

// Keeps its button from taking taps for its first second.
class LockForASecond : public Component {
  public:
    void start() override { startRoutine(lock()); }

  private:
    // Needs a Button on the same object; buildMenu ensures this by adding the component to what
    // button() has made.
    Routine lock() {
        Button* b = getComponent<Button>();
        b->setInteractable(false);
        co_await waitSeconds(1);
        b->setInteractable(true);
        logInfo("lock: released");
    }
};

// Logs each gesture when its last finger lifts: one finger from where to
// where, two fingers their distance and angle at the start and the end.
class GestureProbe : public Component {
  public:
    // Keeps the latest two-finger values on every frame that has them, because the last finger may
    // lift in a frame with a single touch. Fingers that lift one after the other still make a
    // two-finger gesture: twoFingers_ stays set while the remaining one moves on.
    void update() override {
        const Input& in = engine().services().get<Input>();
        if (in.touchCount() == 0) return;
        if (in.touchCount() >= 2) {
            const Vector2 a = in.touch(0).position, b = in.touch(1).position;
            const float distance = (b - a).magnitude();
            // The factor is 180 / pi and turns the radians of atan2 into degrees from -180 to 180.
            const float angle = std::atan2(b.y - a.y, b.x - a.x) * 57.29578f;
            // Only the first frame with two fingers sets the start values; later frames move just
            // the end values.
            if (!twoFingers_) {
                twoFingers_ = true;
                startDistance_ = distance;
                startAngle_ = angle;
            }
            endDistance_ = distance;
            endAngle_ = angle;
        } else if (in.touch(0).phase == TouchPhase::Began) {
            // A lone finger landing begins a new gesture, so a flag left from an earlier one is
            // cleared here.
            from_ = in.touch(0).position;
            twoFingers_ = false;
        }
        // One touch in any other phase keeps the gesture open.
        bool ended = true;
        for (const Touch& t : in.touches()) ended = ended && (t.phase == TouchPhase::Ended);
        if (!ended) return;
        if (twoFingers_) {
            // Brings the turn into the range -180 to 180, going the shorter way round. From 170 to
            // -170 degrees the difference is -340; adding 540 gives 200, which fmod leaves as it
            // is, and taking off 180 gives 20. The difference is never below -360, so the 540
            // keeps the sum positive and fmod can't return a negative remainder.
            float turned = std::fmod(endAngle_ - startAngle_ + 540.0f, 360.0f) - 180.0f;
            // A half turn either way comes out as -180 and is logged as 180.
            if (turned == -180.0f) turned = 180.0f;
            logInfo("gesture: two fingers " + round(startDistance_) + " -> " + round(endDistance_) +
                    " apart, turned " + round(turned));
        } else {
            const Vector2 to = in.touch(0).position;
            logInfo("gesture: one finger (" + round(from_.x) + ", " + round(from_.y) + ") -> (" +
                    round(to.x) + ", " + round(to.y) + ")");
        }
        twoFingers_ = false;
    }

  private:
    bool twoFingers_ = false;
    float startDistance_ = 0, endDistance_ = 0, startAngle_ = 0, endAngle_ = 0;
    Vector2 from_;
};

class ScrollLogger : public Component, public ScrollHandler {
  public:
    void onScroll(const PointerEvent& e) override {
        logInfo("list: scrolled " + round(e.scrollDelta.y));
    }
};

// The back key (Escape) returns to the menu.
class BackToMenu : public Component {
  public:
    void update() override {
        if (engine().services().get<Input>().getKeyDown(Key::Escape)) {
            logInfo("game: back");
            engine().loadScene("Menu");
        }
    }
};

// Creates a child of the given parent with its size and position set; label() and button() build
// on it.
GameObject& rect(Engine& e, const std::string& name, GameObject& parent, Vector2 at, Vector2 size) {
    GameObject& o = createUiObject(e, name, &parent);
    RectTransform* r = o.getComponent<RectTransform>();
    r->setSizeDelta(size);
    r->setAnchoredPosition(at);
    return o;
}

Text& label(Engine& e, const std::string& name, GameObject& parent, Vector2 at,
            const std::string& text) {
    Text& t = rect(e, name, parent, at, {300, 40}).addComponent<Text>();
    t.text = text;
    // Keeps the text out of pointer hits. A button's label is 300 wide and the button only 160, so
    // it would otherwise reach past the button's edges.
    t.raycastTarget = false;
    return t;
}

// The name serves three times: "Start" names the object, is the caption, and gives the label
// object the name "StartLabel".
Button& button(Engine& e, const std::string& name, GameObject& parent, Vector2 at,
               std::function<void()> onClick) {
    GameObject& o = rect(e, name, parent, at, {160, 50});
    o.addComponent<Image>().color = Color{0.2f, 0.5f, 0.8f, 1};
    Button& b = o.addComponent<Button>();
    b.onClick.add(std::move(onClick));
    o.setTag("Pressable");
    label(e, name + "Label", o, {0, 0}, name).fontSize = 20;
    return b;
}

GameObject& canvas(Engine& e) {
    GameObject& c = createUiObject(e, "Canvas");
    c.addComponent<Canvas>();
    return c;
}

void buildBoot(Engine& e) {
    e.createObject("Boot").addComponent<Boot>();
}

void buildMenu(Engine& e) {
    GameObject& c = canvas(e);
    // The probe sits behind everything and takes any touch the buttons leave.
    e.createObject("Probe").addComponent<GestureProbe>();
    button(e, "Start", c, {0, 300}, [&e] { e.loadScene("Game"); });
    button(e, "Locked", c, {0, 220}, [] { logInfo("locked: tapped"); })
        .gameObject()
        .addComponent<LockForASecond>();
    // The count lives on the heap because the builder returns before the first tap. Each build of
    // the menu starts again at 0 and doesn't read the stored entry back.
    auto count = std::make_shared<int>(0);
    Text& counter = label(e, "Counter", c, {0, 140}, "taps: 0");
    // Guards the captured reference to the text: the handler touches it only while the handle
    // hasn't expired. The count and the stored entry go on either way.
    std::weak_ptr<Component> counterHandle = counter.handle<Component>();
    button(e, "Count", c, {-100, 60}, [&e, count, counterHandle, &counter] {
        ++*count;
        if (!counterHandle.expired()) counter.text = "taps: " + std::to_string(*count);
        e.services().get<PreferenceStore>().setInt("taps", *count);
    });
    button(e, "Save", c, {100, 60}, [&e] { e.services().get<PreferenceStore>().flush(); });
    GameObject& panel = rect(e, "Panel", c, {0, -260}, {300, 60});
    label(e, "PanelText", panel, {0, 0}, "Hello from the panel");
    // Hidden after its text is in place, so the first tap on "Toggle" shows it.
    panel.setActive(false);
    std::weak_ptr<GameObject> panelHandle = panel.handle();
    button(e, "Toggle", c, {-100, -20}, [panelHandle] {
        if (auto p = panelHandle.lock()) p->setActive(!p->activeSelf());
    });
    button(e, "Writer", c, {100, -20}, [&e] {
        FileSystem& f = e.services().get<FileSystem>();
        // A named string keeps the bytes alive during the write; the span covers the 5 letters
        // without the closing null.
        const std::string hello = "hello";
        f.writeAll(f.persistentDataPath() + "/notes/hello.txt",
                   std::span(reinterpret_cast<const std::uint8_t*>(hello.data()), hello.size()));
    });
    GameObject& logo = rect(e, "Logo", c, {0, -120}, {64, 32});
    // The texture has the same 64 by 32 size as the logo's rectangle.
    auto texture = std::make_shared<Texture>(64, 32);
    texture->name = "logo";
    texture->apply();
    logo.addComponent<Image>().sprite = Sprite::wholeTexture(texture);
    button(e, "Share", c, {0, -340}, [&e] {
        e.services().get<Clipboard>().setText("https://store.example/app?id=7");
        e.services().get<UrlOpener>().open("market://details?id=7");
    });
    GameObject& list = rect(e, "List", c, {0, -190}, {300, 60});
    list.addComponent<Image>().color = Color{0.9f, 0.9f, 0.9f, 1};
    list.addComponent<ScrollLogger>();
    // Two sources: a looping tune that plays from the start, a chime that waits.
    auto sound = [&e](const std::string& name, bool loop, float volume, bool playing) {
        AudioSource& s = e.createObject(name).addComponent<AudioSource>();
        s.clip = std::make_shared<AudioClip>(name == "Music" ? "tune" : "chime",
                                             std::vector<float>(48000 * 2, 0.0f));
        s.loop = loop;
        s.volume = volume;
        s.playOnAwake = playing;
        return s.handle<AudioSource>();
    };
    std::weak_ptr<AudioSource> music = sound("Music", true, 0.5f, true);
    std::weak_ptr<AudioSource> chime = sound("Chime", false, 1.0f, false);
    // Kept as a Component handle, so the handler must cast it back to Image. Casting an expired
    // handle's empty pointer gives null again, and one test covers both cases.
    std::weak_ptr<Component> logoImage = logo.getComponent<Image>()->handle<Component>();
    // The four steps don't depend on each other; each is skipped if its target is gone.
    button(e, "Fade", c, {100, -420}, [music, chime, logoImage, counterHandle] {
        if (auto m = music.lock()) m->stop();
        if (auto ch = chime.lock()) ch->play();
        if (auto i = std::dynamic_pointer_cast<Image>(logoImage.lock()))
            i->color = Color{1, 0.5f, 0, 0.25f};
        if (auto t = counterHandle.lock()) t->setEnabled(false);
    });
}

// The back component sits on an object outside the canvas, since it draws nothing and only polls
// the key.
void buildGame(Engine& e) {
    GameObject& c = canvas(e);
    label(e, "Title", c, {0, 0}, "Game on");
    e.createObject("Back").addComponent<BackToMenu>();
}

}  // namespace

FlowApp flowTestApp() {
    FlowApp app;
    // Runs when it is handed an engine. The names must match those given to loadScene and
    // startScene.
    app.registerScenes = [](Engine& e) {
        e.registerScene("Boot", buildBoot);
        // No scene here loads "Jump"; it serves as another scene to start from.
        e.registerScene("Jump", [](Engine& en) { en.createObject("Jump").addComponent<JumpToMenu>(); });
        e.registerScene("Menu", buildMenu);
        e.registerScene("Game", buildGame);
    };
    app.startScene = "Boot";
    return app;
}

}  // namespace bc::test
