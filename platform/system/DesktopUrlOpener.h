#pragma once
// Opens addresses with xdg-open. The program is started directly (no shell)
// with the address as its one argument; a background thread reaps it, so no
// zombie is left whatever the program does.

#include <string>

#include "platform/system/UrlOpener.h"

namespace bc {

class DesktopUrlOpener final : public UrlOpener {
  public:
    // `program` is looked up in PATH unless it holds a '/'.
    explicit DesktopUrlOpener(std::string program = "xdg-open");

    bool open(std::string_view address) override;

    // The process id of the last program started (for diagnostics), 0 if none.
    int lastChildPid() const { return lastPid_; }

  private:
    std::string program_;
    int lastPid_ = 0;
};

}  // namespace bc
