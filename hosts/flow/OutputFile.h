#pragma once
// Writes a file the run makes (a screenshot, the log, a file a flow puts in
// place) inside a folder of its own, never through a symbolic link: a link
// found at the file or at any folder between the root and it is refused, so
// a leftover link in a reused --out cannot send a write elsewhere. A write
// that fails (a full disk) is an error, never a silent empty file.

#include <cstdint>
#include <span>
#include <string>

namespace bc {

// Writes `bytes` to `root`/`relative` (made with its folders when missing).
// Returns the error, or an empty text when every byte was written.
std::string writeOutputFile(const std::string& root, const std::string& relative,
                            std::span<const std::uint8_t> bytes);

}  // namespace bc
