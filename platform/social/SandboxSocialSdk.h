#pragma once
// The social SDK of the desktop host: a sandbox that talks to no one. A start
// always succeeds and completes on the next drain of the main-thread queue, as
// the real SDK calls back later; the app is never hidden. Every app event (an
// activation is the event "fb_mobile_activate_app") goes to the log and is
// appended as one line to a file, so what the app reported can be read back:
//
//   2027-01-03T19:30:00Z<TAB>fb_mobile_activate_app<TAB>-<TAB>{}
//   2027-01-03T19:30:02Z<TAB>compartido<TAB>1<TAB>{"red":"x"}

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/social/SocialSdk.h"

namespace bc {

class MainThreadQueue;

class SandboxSocialSdk final : public SocialSdk {
  public:
    // `eventsFile`: the file the events are appended to (made when missing).
    SandboxSocialSdk(MainThreadQueue& mainThread, std::string eventsFile);

    bool isInitialized() const override { return initialized_; }
    void init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override;
    void activateApp() override;
    void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters) override;

    const std::string& eventsFile() const { return eventsFile_; }

  private:
    void record(const std::string& name, std::optional<float> valueToSum,
                const std::map<std::string, std::string>& parameters);

    MainThreadQueue& mainThread_;
    std::string eventsFile_;
    bool initialized_ = false;
};

}  // namespace bc
