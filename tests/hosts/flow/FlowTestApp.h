#pragma once
// A small app for the runner's tests, so the runner is tried on scenes whose
// every reaction is known:
//
//   "Boot"  logs the world it finds (device, locale, date, a stored entry),
//           asks the ad server for its configuration, and loads "Menu"
//   "Menu"  a canvas: "Start" (loads "Game"), "Locked" (not interactable for
//           its first second), "Count" (counts taps into "Counter" and the
//           stored entry "taps", unflushed), "Save" (flushes), "Toggle" (shows
//           and hides "Panel"), "Fade" (stops "Music", plays "Chime", turns the
//           logo orange at alpha 0.25, disables the counter's text), "Writer" (writes notes/hello.txt in the data
//           folder), "Logo" (a 64x32 sprite of the texture "logo"), "Share"
//           (copies a link, opens a store address), "List" (logs scrolls), and a
//           probe logging every gesture of one or two fingers
//           two audio sources: "Music" (clip "tune", looping at 0.5, playing)
//           and "Chime" (clip "chime", silent); every button is tagged "Pressable"
//   "Game"  a title, and the back key (Escape) returns to "Menu"
//   "Jump"  loads "Menu" at once (a start scene that hands over at its first frame)

#include "hosts/flow/FlowHost.h"

namespace bc::test {

FlowApp flowTestApp();

}  // namespace bc::test
