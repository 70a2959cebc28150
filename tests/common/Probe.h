/*
 * Lets a test check the order of lifecycle calls, within one object or across several: probes
 * given the same log append to one vector, so entries stand in the order the hooks ran. The
 * per-frame hooks are left out unless asked for, since they would add entries on every frame.
 */
#pragma once
// A component that records every lifecycle call it receives as "name.hook",
// into a list shared by all probes of a test.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc::test {

using CallLog = std::shared_ptr<std::vector<std::string>>;

inline CallLog makeCallLog() {
    return std::make_shared<std::vector<std::string>>();
}

class Probe : public Component {
  public:
    explicit Probe(CallLog calls, bool recordFrames = false)
        : calls_(std::move(calls)), recordFrames_(recordFrames) {}

    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void fixedUpdate() override {
        if (recordFrames_) record("fixedUpdate");
    }
    void update() override {
        if (recordFrames_) record("update");
    }
    void lateUpdate() override {
        if (recordFrames_) record("lateUpdate");
    }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }

    // The name is read at each call, so an object "a" logs "a.awake"; the log must not be null.
    void record(const std::string& what) { calls_->push_back(gameObject().name() + "." + what); }

  private:
    CallLog calls_;
    bool recordFrames_;
};

}  // namespace bc::test
