#pragma once
// How a sandbox ad network behaves, scriptable from settings, flows and tests.
// The text form is a list of "key=value" items separated by commas, semicolons
// or blanks; a key names one kind ("interstitial.fill=0") or, bare, all three:
//
//   fill=0.5 latency=0.2 error=3 close=4 countdown=5 interstitial.fill=0
//
//   fill       share of loads that fill, 0 to 1 (the rest answer "no fill")
//   latency    seconds from a load to its answer
//   error      not 0: every load fails with this error code
//   close      seconds after a full-screen ad opens when the user closes it;
//              negative: only a tap on its close button closes it
//   countdown  seconds a full-screen ad counts down; a rewarded video that
//              reaches 0 has earned its reward

#include <string>
#include <string_view>
#include <vector>

namespace bc {

enum class AdKind { Banner, Interstitial, Rewarded };

struct AdBehaviour {
    double fillRate = 1.0;
    double latency = 0.5;
    int errorCode = 0;
    double closeAfter = 6.0;
    double countdown = 5.0;
};

struct SandboxScript {
    AdBehaviour banner, interstitial, rewarded;

    AdBehaviour& of(AdKind kind);
    const AdBehaviour& of(AdKind kind) const;
};

// Applies `text` over `script`. Every item that does not read is one error
// ("fill=x: fill must be a number from 0 to 1"); the items that read still apply.
std::vector<std::string> applyScriptText(SandboxScript& script, std::string_view text);

std::string_view kindName(AdKind kind);  // "banner", "interstitial", "rewarded"

}  // namespace bc
