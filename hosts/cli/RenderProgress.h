#pragma once
// What `bailacaras render` says while it runs, on standard error: one line per
// step of the road, and the dance's progress as a bar redrawn in place on a
// terminal, or as a line every tenth otherwise (a log, a pipe).

#include <string>

namespace bc {

class RenderProgress {
  public:
    RenderProgress();
    void step(const std::string& name);
    // `fraction` of the dance done, with a short text after the bar.
    void advance(double fraction, const std::string& text);
    // Ends a bar in place (before any other output).
    void endBar();

  private:
    bool terminal_;
    bool barShown_ = false;
    int lastPercent_ = -1;
    std::string lastText_;
};

}  // namespace bc
