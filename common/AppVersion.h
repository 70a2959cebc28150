#pragma once
// The app's version: what the mediation controller reports to the ad server and
// what `bailacaras --version` prints.

namespace bc {

inline constexpr const char* kVersionApp = "1.0";

}  // namespace bc
