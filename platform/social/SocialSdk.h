#pragma once
// The social SDK the install analytics start and report to (the Facebook
// SDK's FB.IsInitialized, FB.Init, FB.ActivateApp and FB.LogAppEvent). Its
// callbacks run on the main thread, from the engine's main-thread queue.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace bc {

class SocialSdk {
  public:
    virtual ~SocialSdk() = default;

    // FB.IsInitialized: true once a start has completed successfully.
    virtual bool isInitialized() const = 0;
    // FB.Init: starts the SDK. `onInitComplete` runs once the start has ended,
    // whether or not it succeeded (isInitialized() tells); `onHide` runs with
    // false when the SDK hides the app and with true when it shows it again.
    virtual void init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) = 0;
    // FB.ActivateApp: reports that the app came to the foreground.
    virtual void activateApp() = 0;
    // FB.LogAppEvent.
    virtual void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace bc
