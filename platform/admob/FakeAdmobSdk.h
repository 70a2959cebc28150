#pragma once
// The AdMob SDK for tests: the sandbox with no thread of its own, its work
// falling due in the frames' input phase, every call in sandbox().calls().

#include "platform/admob/SandboxAdmobSdk.h"

namespace bc {

class FakeAdmobSdk : public SandboxAdmobSdk {
  public:
    explicit FakeAdmobSdk(Engine& engine, SandboxScript script = {})
        : SandboxAdmobSdk(engine,
                          SandboxOptions{"Google AdMob", SandboxTiming::Inline, 1, script}) {}
};

}  // namespace bc
