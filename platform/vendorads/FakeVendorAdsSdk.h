#pragma once
// The engine vendor's ad SDK for tests: the sandbox with no thread of its own.

#include "platform/vendorads/SandboxVendorAdsSdk.h"

namespace bc {

class FakeVendorAdsSdk : public SandboxVendorAdsSdk {
  public:
    explicit FakeVendorAdsSdk(Engine& engine, SandboxScript script = {})
        : SandboxVendorAdsSdk(engine,
                              SandboxOptions{"Ludora Ads", SandboxTiming::Inline, 3, script}) {}
};

}  // namespace bc
