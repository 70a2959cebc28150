#pragma once
// Written by tools/dancegen from the songs of tools/musicgen: do not edit.
// The beat of each dance's track, 1 to 8: its tempo, where it slows down,
// its swing and the beat its music ends on; and the menu music's, which
// the splash menu's dancers keep to.

#include <array>

#include "stage/Ritmo.h"

namespace bc {

inline constexpr std::array<Ritmo, 8> kRitmoBailes = {{
    {120.416667, 4, 0.6, 68.0, 2, {{{62.0, 0.9}, {64.0, 0.8}}}},  // 1-Piano
    {137.142857, 4, 0.5, 51.0, 0, {{}}},  // 2-Matasuegras
    {140.487805, 4, 0.5, 52.0, 0, {{}}},  // 3-Rock
    {99.0691616, 4, 0.5, 84.0, 3, {{{72.0, 0.94}, {76.0, 0.86}, {80.0, 0.78}}}},  // 4-Love is in the air
    {120.416667, 4, 0.6, 68.0, 2, {{{62.0, 0.9}, {64.0, 0.8}}}},  // 5-Piano navidad
    {137.142857, 4, 0.5, 51.0, 0, {{}}},  // 6-Matasuegra-Navidad
    {137.142857, 4, 0.5, 60.0, 0, {{}}},  // 7-Rock-Navidad
    {97.2086426, 4, 0.5, 76.0, 3, {{{64.0, 0.94}, {68.0, 0.86}, {72.0, 0.78}}}},  // 8-Amor Navidad
}};

inline constexpr Ritmo kRitmoMenu = {108.0, 4, 0.5, 64.0, 0, {{}}};

}  // namespace bc
