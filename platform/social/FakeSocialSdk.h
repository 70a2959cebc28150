#pragma once
// A social SDK that records every call. init() completes at once, as told by
// `initSucceeds`, unless `completeInitAtOnce` is false (completeInit() then does
// it); hide() calls the hide callback handed to init().

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/SocialSdk.h"

namespace bc {

class FakeSocialSdk final : public SocialSdk {
  public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        std::map<std::string, std::string> parameters;
    };

    bool initialized = false;
    bool initSucceeds = true;
    bool completeInitAtOnce = true;
    std::vector<std::string> calls;  // "init", "activateApp", "logAppEvent"
    std::vector<AppEvent> events;

    bool isInitialized() const override { return initialized; }
    void init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override {
        calls.push_back("init");
        onInitComplete_ = std::move(onInitComplete);
        onHide_ = std::move(onHide);
        if (completeInitAtOnce) completeInit();
    }
    void activateApp() override { calls.push_back("activateApp"); }
    void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters) override {
        calls.push_back("logAppEvent");
        events.push_back({name, valueToSum, parameters});
    }

    void completeInit() {
        initialized = initSucceeds;
        if (onInitComplete_) onInitComplete_();
    }
    void hide(bool isGameShown) {
        if (onHide_) onHide_(isGameShown);
    }

  private:
    std::function<void()> onInitComplete_;
    std::function<void(bool)> onHide_;
};

}  // namespace bc
