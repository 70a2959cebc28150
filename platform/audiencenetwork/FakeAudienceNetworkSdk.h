#pragma once
// The Audience Network SDK for tests: the sandbox with no thread of its own.

#include "platform/audiencenetwork/SandboxAudienceNetworkSdk.h"

namespace bc {

class FakeAudienceNetworkSdk : public SandboxAudienceNetworkSdk {
  public:
    explicit FakeAudienceNetworkSdk(Engine& engine, SandboxScript script = {})
        : SandboxAudienceNetworkSdk(
              engine, SandboxOptions{"Audience Network", SandboxTiming::Inline, 2, script}) {}
};

}  // namespace bc
