/*
 * Shows a toast, samples its text once a frame, and works out from the samples when the fade-in
 * ended, how long full alpha held and when the text went off. makeToast() builds the text,
 * follow() records it and phases() reduces the record to three times. Events can only be seen on
 * frame boundaries, so the time tolerances are given in frames.
 */
#include "app/toastMessage.h"

#include <gtest/gtest.h>

#include "common/AppLook.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// Both pointers are borrowed from the rig's engine and must not be used once their object is
// destroyed.
struct Toast {
    Text* text;
    toastMessage* toast;
};

Toast makeToast(AppRig& rig) {
    Engine& e = rig.engine();
    GameObject& canvas = look::lienzo(e);
    Text& t = look::texto(e, "Toast", canvas, {0, 0}, {600, 200}, "");
    t.color = Color(0.2f, 0.4f, 0.9f, 1);  // whatever it was before is not kept
    // Starts disabled, so that finding it enabled later proves that showToast did it.
    t.setEnabled(false);
    auto& toast = t.gameObject().addComponent<toastMessage>();
    toast.txt = t.handle<Text>();
    rig.host.runFrames(1);  // a frame has passed: the fades step by its length
    return {&t, &toast};
}

struct Sample {
    double at;
    float alpha;
    bool enabled;
    Color color;
};

// The text frame by frame from the call, until it is disabled or `limit` passes.
std::vector<Sample> follow(AppRig& rig, Text& t, double limit) {
    std::vector<Sample> out;
    const double start = rig.engine().time().timeExact();
    // Sample 0 is taken before any new frame, since showToast has already applied its first fade
    // step.
    out.push_back({0, t.color.a, t.enabled(), t.color});
    while (t.enabled() && rig.engine().time().timeExact() - start < limit) {
        rig.host.runFrames(1);
        out.push_back({rig.engine().time().timeExact() - start, t.color.a, t.enabled(), t.color});
    }
    return out;
}

// When the alpha first reached 1, when it last was 1, and when the text went off.
struct Phases {
    // -1 means that the moment was never seen, for example offAt when follow() ran into its limit.
    double fullAt = -1, lastFullAt = -1, offAt = -1;
};
Phases phases(const std::vector<Sample>& s) {
    Phases p;
    for (const Sample& x : s) {
        // The text turns white, with alpha 1, as it goes off. Counting disabled samples would take
        // that for full alpha and stretch the hold.
        if (!x.enabled) {
            if (p.offAt < 0) p.offAt = x.at;
            continue;
        }
        if (x.alpha >= 1.0f && p.fullAt < 0) p.fullAt = x.at;
        if (x.alpha >= 1.0f) p.lastFullAt = x.at;
    }
    return p;
}

constexpr double kFrame = 1.0 / 30;

TEST(toastMessage, FadesInBlackHoldsTwoSecondsFadesOutThenIsOffAndWhite) {
    AppRig rig;
    Toast t = makeToast(rig);
    t.toast->showToast("Hola");
    EXPECT_EQ(t.text->text, "Hola");
    EXPECT_TRUE(t.text->enabled());
    // One frame of a half-second fade: (1/30) / 0.5 is about 0.067.
    EXPECT_NEAR(t.text->color.a, kFrame / 0.5, 1e-4) << "the first fade step lands at once";

    std::vector<Sample> s = follow(rig, *t.text, 5);
    Phases p = phases(s);
    EXPECT_NEAR(p.fullAt, 0.5, 1.5 * kFrame);
    EXPECT_NEAR(p.lastFullAt - p.fullAt, 2.0, 1.5 * kFrame);
    EXPECT_NEAR(p.offAt, 3.0, 3 * kFrame) << "about three seconds in all";
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The closing sample is already white, so the black and fade checks stop before it.
        if (!s[i].enabled) break;
        EXPECT_EQ(s[i].color.withAlpha(1), Color::black())
            << "black while it shows, at " << s[i].at;
        if (s[i].at <= p.fullAt) {
            EXPECT_GE(s[i].alpha, s[i - 1].alpha) << s[i].at;
        }
        if (s[i].at > p.lastFullAt) {
            EXPECT_LE(s[i].alpha, s[i - 1].alpha) << s[i].at;
        }
    }
    EXPECT_FALSE(t.text->enabled());
    EXPECT_EQ(t.text->color, Color::white());
}

TEST(toastMessage, TheDisplayTimeSetsTheHold) {
    const struct {
        int seconds;
        double hold;
    } cases[] = {{0, 0.0}, {1, 1.0}, {3, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        AppRig rig;
        Toast t = makeToast(rig);
        t.toast->showToast("Hola", c.seconds);
        Phases p = phases(follow(rig, *t.text, 8));
        EXPECT_NEAR(p.lastFullAt - p.fullAt, c.hold, 1.5 * kFrame);
        // The two half-second fades add 1.0 to the hold: 3 seconds of display end at about 4.0,
        // well inside the limit of 8.
        EXPECT_NEAR(p.offAt, 1.0 + c.hold, 3 * kFrame);
        EXPECT_EQ(t.text->color, Color::white());
    }
}

TEST(toastMessage, ATextThatIsGoneEndsTheToastQuietly) {
    AppRig rig;
    Toast t = makeToast(rig);
    t.toast->showToast("Hola");
    rig.engine().destroy(*t.text);
    // Runs beyond the three seconds of a default toast, so every phase comes due with the text
    // gone.
    rig.host.runFor(3.5);
    for (const LogLine& line : rig.host.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace bc
