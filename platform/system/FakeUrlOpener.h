#pragma once
// Records the addresses it is asked to open.

#include <string>
#include <vector>

#include "platform/system/UrlOpener.h"

namespace bc {

class FakeUrlOpener final : public UrlOpener {
  public:
    bool open(std::string_view address) override {
        if (!isOpenableAddress(address)) return false;
        opened.emplace_back(address);
        return result;
    }

    std::vector<std::string> opened;
    bool result = true;  // what open() answers for a valid address
};

}  // namespace bc
