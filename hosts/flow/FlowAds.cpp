/*
 * Reads the ad parts of a flow's YAML into plain structs, then carries those structs out against
 * the sandbox ad networks of a running host. The readers put network and kind names in small
 * letters and reject unknown ones, so the run-time half compares exact strings and has no error
 * path for a bad name. FlowHost::start puts the scripts on the sandboxes before the app's scenes
 * are registered; checks and closing then look at the overlay of the sandbox chosen by the same
 * name. Reading mistakes are thrown with their line, while run-time failures come back as text.
 */
#include "hosts/flow/FlowAds.h"

#include <yaml-cpp/yaml.h>

#include "hosts/flow/FlowHost.h"
#include "platform/adsandbox/SandboxAd.h"
#include "platform/adsandbox/TestAdOverlay.h"
#include "platform/adsdks/AdSdks.h"

namespace bc {

namespace {

[[noreturn]] void fail(const YAML::Node& at, std::string message) {
    const YAML::Mark m = at.Mark();
    throw FlowAdsSyntaxError{m.line >= 0 ? m.line + 1 : 0, std::move(message)};
}

std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A map or a list becomes the empty text, which fails the same test as an unknown name, so one
// message serves both.
std::string networkName(const YAML::Node& n, const std::string& what) {
    const std::string v = n.IsScalar() ? lower(n.Scalar()) : "";
    if (v != "admob" && v != "facebook" && v != "ludora")
        fail(n, what + " must be Admob, Facebook or Ludora");
    return v;
}

std::string kindName(const YAML::Node& n) {
    const std::string v = n.IsScalar() ? lower(n.Scalar()) : "";
    if (v != "banner" && v != "interstitial" && v != "rewarded")
        fail(n, "kind must be banner, interstitial or rewarded");
    return v;
}

// The last return takes every name that is not one of the first two, which relies on networkName
// having let through just three.
AdSandbox& sandboxOf(FlowHost& host, const std::string& network) {
    AdSdks& sdks = host.host().adSdks();
    if (network == "admob") return sdks.admobSandbox();
    if (network == "facebook") return sdks.audienceNetworkSandbox();
    return sdks.vendorAdsSandbox();
}

// An empty kind would come out as Rewarded, so callers must deal with "any kind" before asking.
AdKind kindOf(const std::string& kind) {
    return kind == "banner"         ? AdKind::Banner
           : kind == "interstitial" ? AdKind::Interstitial
                                    : AdKind::Rewarded;
}

// What the network has on screen now, in words.
std::string onScreen(TestAdOverlay* o) {
    if (!o) return "nothing on screen";
    std::string s;
    // The qualified name picks the kindName that takes an AdKind, not the YAML reader above.
    if (auto full = o->fullScreen()) s = std::string(bc::kindName(full->kind()));
    if (o->bannersShown() > 0) s += (s.empty() ? "" : " and ") + std::string("a banner");
    return s.empty() ? "nothing on screen" : s + " on screen";
}

}  // namespace

FlowAdNetworks readFlowAdNetworks(const YAML::Node& node) {
    if (!node.IsMap()) fail(node, "ad_networks must map Admob, Facebook or Ludora to a script");
    FlowAdNetworks out;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = networkName(it->first, "an ad_networks key");
        if (!it->second.IsScalar())
            fail(it->second, "a network's script is a text such as \"fill=0.5\"");
        // The script is tried on a throwaway object so that a mistake is reported at its line
        // before the run. The text itself is what is kept, and applyFlowAdNetworks reads it again.
        SandboxScript probe;
        const auto errors = applyScriptText(probe, it->second.Scalar());
        if (!errors.empty()) fail(it->second, "the " + key + " script: " + errors.front());
        // Keys differing just in case, such as Admob and admob, land on one entry, and the later
        // one replaces the earlier.
        out.scripts[key] = it->second.Scalar();
    }
    return out;
}

ExpectAd readExpectAd(const YAML::Node& node, bool shown) {
    const char* what = shown ? "expect_ad" : "expect_no_ad";
    ExpectAd e;
    e.shown = shown;
    if (node.IsScalar()) {
        if (shown) fail(node, "expect_ad needs {network: ..., kind: ...}");
        // The short form leaves the kind empty, which checkExpectAd takes as any ad of the
        // network.
        e.network = networkName(node, "expect_no_ad");
        return e;
    }
    if (!node.IsMap()) fail(node, std::string(what) + " needs {network: ..., kind: ...}");
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = it->first.Scalar();
        if (key == "network") {
            e.network = networkName(it->second, "network");
        } else if (key == "kind") {
            // Under expect_no_ad this test fails, so "closed" ends up among the unknown keys.
            e.kind = kindName(it->second);
        } else if (key == "closed" && shown) {
            int n = -1;
            if (!it->second.IsScalar() || !YAML::convert<int>::decode(it->second, n) || n < 0)
                fail(it->second, "closed must be a whole number, 0 or more");
            e.closed = n;
        } else {
            fail(it->first, std::string("unknown key '") + key + "' in " + what +
                                (shown ? " (network, kind, closed)" : " (network, kind)"));
        }
    }
    // These checks wait for the end of the loop because the keys may come in any order.
    if (e.network.empty()) fail(node, std::string(what) + " needs a network");
    if (shown && e.kind.empty()) fail(node, "expect_ad needs a kind");
    if (e.closed >= 0 && e.kind == "banner")
        fail(node, "closed counts interstitials and rewarded videos");
    return e;
}

CloseAd readCloseAd(const YAML::Node& node) {
    return CloseAd{networkName(node, "close_ad")};
}

std::string describe(const ExpectAd& e) {
    // Tested first because a closed count is read with `shown` still true, and would otherwise be
    // described as an ad on screen.
    if (e.closed >= 0)
        return "expect " + std::to_string(e.closed) + " " + e.kind + "(s) of " + e.network +
               " closed";
    if (!e.shown)
        return "expect no " + (e.kind.empty() ? std::string("ad") : e.kind) + " of " + e.network +
               " on screen";
    return "expect a test " + e.kind + " of " + e.network + " on screen";
}

std::string describe(const CloseAd& a) {
    return "close the full-screen ad of " + a.network;
}

bool applyFlowAdNetworks(FlowHost& host, const FlowAdNetworks& networks, std::string& error) {
    for (const auto& [network, text] : networks.scripts) {
        AdSandbox& sandbox = sandboxOf(host, network);
        // The text is applied to a copy, which goes back only when it read without errors: a bad
        // text leaves its network as it was, though networks earlier in the map keep their new
        // scripts.
        SandboxScript script = sandbox.script();
        const auto errors = applyScriptText(script, text);
        if (!errors.empty()) {
            error = "the " + network + " script: " + errors.front();
            return false;
        }
        sandbox.setScript(script);
    }
    return true;
}

std::pair<bool, std::string> checkExpectAd(FlowHost& host, const ExpectAd& e) {
    // A null overlay counts as nothing on screen and none closed, so expect_no_ad holds on it.
    TestAdOverlay* o = sandboxOf(host, e.network).overlayIfAny();
    if (e.closed >= 0) {
        const int n = o ? o->closedCount(kindOf(e.kind)) : 0;
        // At least, not exactly: with closed 1, two closed ads pass and none fails.
        return {n >= e.closed, std::to_string(n) + " closed"};
    }
    bool there = false;
    if (o) {
        std::shared_ptr<SandboxAd> full = o->fullScreen();
        if (e.kind.empty()) {
            there = full || o->bannersShown() > 0;
        } else if (e.kind == "banner") {
            there = o->bannersShown() > 0;
        } else {
            there = full && full->kind() == kindOf(e.kind);
        }
    }
    // With an interstitial up, expecting no rewarded ad gives false == false and holds; the text
    // still names the interstitial.
    return {there == e.shown, onScreen(o)};
}

std::string closeAd(FlowHost& host, const CloseAd& a) {
    TestAdOverlay* o = sandboxOf(host, a.network).overlayIfAny();
    if (!o || !o->fullScreen()) return "no full-screen ad of " + a.network + " on screen";
    // The empty result says the tap was made, not that the ad has gone; a later step can expect
    // the closed count.
    o->tapClose();
    return {};
}

}  // namespace bc
