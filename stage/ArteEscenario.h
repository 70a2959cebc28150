#pragma once
// The stages' art, drawn by code when first asked for and kept for the run:
// one background per dance (a jazz club, a party, a rock stage, a love song's
// sunset; the Christmas dances the same stages under snow, with a tree and
// lights), and the picture frames (gold, party, hearts, stars, snow, holly,
// rainbow, bulbs), each a 9:16 picture with a transparent window.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace bc {

// The background of dance n (1 to 8; any other: dance 1's), 9:16, 100 pixels
// per unit as drawn for a 1080 x 1920 screen.
std::shared_ptr<Sprite> fondoBaile(int n);
// Every frame picture, in frame-number order (frame k is element k - 1).
const std::vector<std::shared_ptr<Sprite>>& marcosBaile();
// The frames' names, as their textures are named ("marco_oro" ...).
const std::vector<std::string>& nombresMarcos();

// The world size of a background or frame: the 1080 x 1920 design in units.
inline constexpr float kAnchoEscena = 10.8f, kAltoEscena = 19.2f;
// A frame's side border at its widest, as a share of the frame's width; a
// frame stretched over a wide view keeps that share of it on each side.
inline constexpr float kBordeMarco = 30.0f / 360.0f;

}  // namespace bc
