/*
 * Imitates web views without a browser. Each view writes what it is told into a state object that
 * it shares with the factory, so a test can still read the record after the view is gone. Loads
 * and bridge messages go into the factory's one queue, and poll() turns them into callbacks in the
 * order they were queued. The factory must outlive its views, which hold it by reference.
 */
#include "platform/webview/FakeWebView.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"

namespace bc {

namespace {

// The text of AppBridge.call('...') or AppBridge.call('...' + navigator.userAgent).
std::optional<std::string> bridgeMessage(const std::string& script) {
    const std::string call = "AppBridge.call(";
    std::size_t at = script.find(call);
    if (at == std::string::npos) return std::nullopt;
    at += call.size();
    if (at >= script.size() || (script[at] != '\'' && script[at] != '"')) return std::nullopt;
    const char quote = script[at];
    // The text ends at the next quote of the same kind, so the other kind may stand inside it.
    const std::size_t end = script.find(quote, at + 1);
    if (end == std::string::npos) return std::nullopt;
    std::string text = script.substr(at + 1, end - at - 1);
    std::string rest = script.substr(end + 1);
    // Spaces go from the tail alone, not from the message. For AppBridge.call('ua:' +
    // navigator.userAgent) the text is "ua:" and the tail becomes "+navigator.userAgent)", so the
    // agent string is appended.
    std::erase(rest, ' ');
    if (rest.rfind("+navigator.userAgent)", 0) == 0) {
        text += FakeWebViewFactory::kUserAgent;
    } else if (rest.rfind(")", 0) != 0) {
        // Anything else after the text, such as a second argument, makes the script no message.
        // What follows the closing bracket does not matter.
        return std::nullopt;
    }
    return text;
}

}  // namespace

class FakeWebView final : public WebView {
  public:
    FakeWebView(FakeWebViewFactory& factory, std::shared_ptr<FakeWebViewState> state)
        : factory_(factory), state_(std::move(state)) {}
    ~FakeWebView() override {
        // The state stays in the factory's list; poll() sees this flag and drops what is still
        // queued for the view.
        state_->destroyed = true;
        state_->visible = false;
    }

    void init(WebViewCallbacks callbacks) override {
        state_->callbacks = std::move(callbacks);
        state_->initialised = true;
    }
    void setMargins(int left, int top, int right, int bottom) override {
        state_->left = std::max(left, 0);
        state_->top = std::max(top, 0);
        state_->right = std::max(right, 0);
        state_->bottom = std::max(bottom, 0);
    }
    void load(const std::string& url) override {
        state_->loads.push_back(url);
        // A later load does not cancel this one: two loads before a poll both report, in order.
        factory_.pending_.push_back({state_, FakeWebViewFactory::Pending::Kind::Load, url});
    }
    void evaluateJS(const std::string& script) override {
        state_->scripts.push_back(script);
        if (auto message = bridgeMessage(script)) {
            factory_.pending_.push_back(
                {state_, FakeWebViewFactory::Pending::Kind::Message, *message});
        }
    }
    void setVisible(bool visible) override { state_->visible = visible; }
    bool visible() const override { return state_->visible; }

  private:
    FakeWebViewFactory& factory_;
    std::shared_ptr<FakeWebViewState> state_;
};

std::unique_ptr<WebView> FakeWebViewFactory::create() {
    auto state = std::make_shared<FakeWebViewState>();
    // States are not taken out again, so an index into views() keeps its meaning for
    // postFromPage().
    views_.push_back(state);
    return std::make_unique<FakeWebView>(*this, std::move(state));
}

void FakeWebViewFactory::failLoads(std::string prefix, std::string error) {
    // Rules stay in force for later loads, and the first matching prefix in the order given
    // decides.
    failures_.emplace_back(std::move(prefix), std::move(error));
}

void FakeWebViewFactory::postFromPage(std::size_t index, std::string message) {
    if (index >= views_.size()) {
        logError("FakeWebViewFactory: no view " + std::to_string(index));
        return;
    }
    pending_.push_back({views_[index], Pending::Kind::Message, std::move(message)});
}

std::vector<std::shared_ptr<FakeWebViewState>> FakeWebViewFactory::liveViews() const {
    std::vector<std::shared_ptr<FakeWebViewState>> out;
    for (const auto& v : views_) {
        if (!v->destroyed) out.push_back(v);
    }
    return out;
}

void FakeWebViewFactory::poll() {
    // Callbacks may load or evaluate again: those wait for the next poll.
    std::vector<Pending> due = std::move(pending_);
    // A moved-from vector is emptied explicitly before callbacks add to it.
    pending_.clear();
    for (Pending& p : due) {
        std::shared_ptr<FakeWebViewState> view = p.view.lock();
        // Tested per entry, since a callback earlier in this round may have destroyed the view.
        if (!view || view->destroyed) continue;
        const WebViewCallbacks& cb = view->callbacks;
        if (p.kind == Pending::Kind::Message) {
            if (cb.onMessage) cb.onMessage(p.text);
            continue;
        }
        const auto failure = std::find_if(failures_.begin(), failures_.end(), [&](const auto& f) {
            return p.text.rfind(f.first, 0) == 0;
        });
        if (failure != failures_.end()) {
            if (cb.onError) cb.onError(failure->second);
        } else {
            // Set before the callback so that it can read the new address; a failed load leaves
            // the previous one.
            view->page = p.text;
            if (cb.onLoaded) cb.onLoaded(p.text);
        }
    }
}

}  // namespace bc
