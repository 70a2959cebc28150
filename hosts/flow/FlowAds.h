#pragma once
// What flows say about the sandbox ad networks: the header's `ad_networks`
// (each network's script, see platform/adsandbox/AdBehaviour.h), the
// expectations `expect_ad` / `expect_no_ad` and the action `close_ad`.
//
//   ad_networks:
//     admob: "interstitial.fill=0"
//     ludora: "interstitial.close=-1"
//   steps:
//     - expect_ad: {network: Ludora, kind: interstitial}
//       within: 3
//     - close_ad: Ludora
//     - expect_ad: {network: Ludora, kind: interstitial, closed: 1}
//     - expect_no_ad: Admob              # nothing of AdMob's on screen

#include <map>
#include <string>
#include <utility>

namespace YAML {
class Node;
}

namespace bc {

class FlowHost;

// By network key in small letters: "admob", "facebook", "ludora".
struct FlowAdNetworks {
    std::map<std::string, std::string> scripts;
};

struct ExpectAd {
    std::string network;  // "admob", "facebook", "ludora"
    std::string kind;     // "banner", "interstitial", "rewarded"; empty: any (expect_no_ad)
    bool shown = true;    // false: none of that kind (or of the network) on screen
    int closed = -1;      // not negative: at least this many of that kind have closed
};

struct CloseAd {
    std::string network;
};

// A mistake in the flow's text, at a line of the file.
struct FlowAdsSyntaxError {
    int line;
    std::string message;
};

// The readers throw FlowAdsSyntaxError.
FlowAdNetworks readFlowAdNetworks(const YAML::Node& node);
ExpectAd readExpectAd(const YAML::Node& node, bool shown);
CloseAd readCloseAd(const YAML::Node& node);

std::string describe(const ExpectAd& e);
std::string describe(const CloseAd& a);

// Puts the header's scripts on the host's sandbox networks; false (with `error`) when one does not
// read.
bool applyFlowAdNetworks(FlowHost& host, const FlowAdNetworks& networks, std::string& error);
// Whether the expectation holds now, and what was found.
std::pair<bool, std::string> checkExpectAd(FlowHost& host, const ExpectAd& e);
// Closes the network's full-screen ad as the user's tap on its close button;
// empty, or why it could not.
std::string closeAd(FlowHost& host, const CloseAd& a);

}  // namespace bc
