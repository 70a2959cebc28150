#pragma once
// Remembers every committed share.

#include <string>
#include <vector>

#include "platform/media/ShareSheet.h"

namespace bc {

class FakeShareSheet final : public ShareSheet {
  public:
    std::vector<std::vector<std::string>> shared;  // one entry per commit
    bool result = true;

    bool share(const std::vector<std::string>& files) override {
        shared.push_back(files);
        return result;
    }
};

}  // namespace bc
