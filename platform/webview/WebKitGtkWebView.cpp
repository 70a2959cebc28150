/*
 * Shows web pages with WebKitGTK in undecorated popup windows placed over the host window. The
 * factory starts GTK and creates one web context, which its views share. A view's calls go
 * straight to the engine, and the answers come back as GLib signals or finished async calls, which
 * reach the app through the view's WebViewCallbacks. Those answers are dispatched while poll()
 * turns the main context, so the host has to keep polling for pages to load and report. When GTK
 * cannot start, views are still created but have no widget, and their answers come from the queue
 * in Impl.
 */
#include "platform/webview/WebKitGtkWebView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace bc {

namespace {

// The same name stands in the script below and in the signal name
// "script-message-received::bridge"; all three must change together.
constexpr const char* kBridgeName = "bridge";
// Defined in every frame before the page's own scripts run.
constexpr const char* kBridgeScript =
    "window.AppBridge = { call: function (m) {"
    " window.webkit.messageHandlers.bridge.postMessage(String(m)); } };";

// Whether bubblewrap, which the engine's sandbox runs the page processes in,
// can start here (it cannot without user namespaces, or when it is missing).
bool sandboxCanStart(std::string& why) {
    gchar* path = g_find_program_in_path("bwrap");
    if (!path) {
        why = "bwrap is not installed";
        return false;
    }
    // A trial run: bwrap starts "true" in fresh namespaces with the root mounted read-only, and
    // exit status 0 means it works. The full path is needed because the spawn flags ask for no
    // search in PATH. The call blocks until the child ends.
    const gchar* argv[] = {path,   "--ro-bind", "/", "/", "--unshare-all", "--die-with-parent",
                           "true", nullptr};
    gint status = 0;
    GError* error = nullptr;
    gchar* err = nullptr;
    const gboolean ran =
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                     nullptr, nullptr, nullptr, &err, &status, &error);
    g_free(path);
    // The status means something only if the child ran at all, hence the order of the two tests.
    bool ok = ran && g_spawn_check_wait_status(status, nullptr);
    if (!ok) {
        // The reason is the spawn error if there is one, else what bwrap wrote to stderr, else a
        // fixed text. It is copied into the string before the buffers are freed.
        why = error ? error->message : (err && *err ? g_strstrip(err) : "bwrap failed");
    }
    if (error) g_error_free(error);
    g_free(err);
    return ok;
}

}  // namespace

// Owned jointly by the factory and its views, so a view can still reach the options and the queue
// after the factory is gone.
struct WebKitGtkWebViewFactory::Impl {
    WebKitGtkOptions options;
    bool ok = false;
    bool sandboxed = false;
    WebKitWebContext* context = nullptr;
    // Work for the next poll that must not run inside a GTK callback.
    std::vector<std::function<void()>> later;
};

namespace {

class GtkView;

// The view's state that GLib callbacks reach; it outlives the view while a
// callback is still on its way (the callback then finds `view` null).
struct Link {
    GtkView* view = nullptr;
};

// One page in one window. view_ and window_ are both null when the factory is not ok, so the
// methods that use them test for that first.
class GtkView final : public WebView {
  public:
    GtkView(std::shared_ptr<WebKitGtkWebViewFactory::Impl> factory) : factory_(std::move(factory)) {
        // GLib takes a plain pointer as user data, so the shared pointer itself lives on the heap.
        // Its address also serves as the key for disconnecting the signals.
        link_ = new std::shared_ptr<Link>(std::make_shared<Link>());
        (*link_)->view = this;
        if (!factory_->ok) return;
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        WebKitUserScript* bridge =
            webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, bridge);
        webkit_user_script_unref(bridge);
        webkit_user_content_manager_register_script_message_handler(content, kBridgeName);
        // Made through g_object_new because the context and the content manager can be set only at
        // construction.
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", factory_->context,
                                             "user-content-manager", content, nullptr));
        // The web view holds its own reference, so the content manager is still valid for the
        // signal connection below.
        g_object_unref(content);
        WebKitSettings* settings = webkit_web_view_get_settings(view_);
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        webkit_settings_set_enable_developer_extras(settings, FALSE);

        g_signal_connect(content, "script-message-received::bridge", G_CALLBACK(&onScriptMessage),
                         link_);
        g_signal_connect(view_, "load-changed", G_CALLBACK(&onLoadChanged), link_);
        g_signal_connect(view_, "load-failed", G_CALLBACK(&onLoadFailed), link_);
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&onTerminated), link_);

        // A popup is not placed by the window manager, so place() decides where it stands. It
        // stays hidden until setVisible(true).
        window_ = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        // The child is shown now so that later showing the window alone is enough.
        gtk_widget_show(GTK_WIDGET(view_));
    }

    ~GtkView() override {
        (*link_)->view = nullptr;
        // Signals are disconnected before the load is stopped, because stopping a running load
        // emits load-failed.
        if (view_) {
            g_signal_handlers_disconnect_by_data(view_, link_);
            g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_),
                                                 link_);
            webkit_web_view_stop_loading(view_);
        }
        // The window owns the web view as its child, so destroying it releases the view too. The
        // link goes last, when no signal refers to it any more.
        if (window_) gtk_widget_destroy(window_);
        delete link_;
    }

    void init(WebViewCallbacks callbacks) override { callbacks_ = std::move(callbacks); }

    void setMargins(int left, int top, int right, int bottom) override {
        left_ = std::max(left, 0);
        top_ = std::max(top, 0);
        right_ = std::max(right, 0);
        bottom_ = std::max(bottom, 0);
        // The margins are in the host's pixels; place() converts them to window units.
        place();
    }

    void load(const std::string& url) override {
        if (!view_) {
            // The error is told at the next poll rather than inside load(). The weak link makes it
            // lapse if the view is destroyed before that.
            std::weak_ptr<Link> link = *link_;
            factory_->later.push_back([link] {
                if (auto l = link.lock(); l && l->view && l->view->callbacks_.onError)
                    l->view->callbacks_.onError("no web engine");
            });
            return;
        }
        // Each load starts with a clear flag, otherwise one failure would silence the finished
        // event of every later page.
        failed_ = false;
        webkit_web_view_load_uri(view_, url.c_str());
    }

    void evaluateJS(const std::string& script) override {
        if (!view_) return;
        // The length -1 means the script ends at its null byte. No user data is passed: the result
        // is not handed back, and onScriptDone merely logs an error.
        webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                            &onScriptDone, nullptr);
    }

    void setVisible(bool visible) override {
        visible_ = visible;
        if (!window_) return;
        if (visible) {
            // Placed before it is shown so that it does not appear at an old spot. A host window
            // that has moved is followed here and in setMargins().
            place();
            gtk_widget_show(window_);
        } else {
            gtk_widget_hide(window_);
        }
    }
    bool visible() const override { return visible_; }

    // Puts the window at the host window's place less the margins.
    void place() {
        if (!window_ || !factory_->options.hostWindow) return;
        const HostWindowPlace w = factory_->options.hostWindow();
        // Window units per pixel. A host at x 100, 400 units wide with 800 pixels, gives 0.5;
        // margins of 40 left and 40 right then put the window at x 120 with width 360. An unknown
        // pixel size counts as a scale of 1.
        const double sx = w.pixelWidth > 0 ? double(w.width) / w.pixelWidth : 1.0;
        const double sy = w.pixelHeight > 0 ? double(w.height) / w.pixelHeight : 1.0;
        const int x = w.x + int(left_ * sx), y = w.y + int(top_ * sy);
        // Margins may add up to more than the host window, and GTK takes no size below 1.
        const int width = std::max(1, w.width - int((left_ + right_) * sx));
        const int height = std::max(1, w.height - int((top_ + bottom_) * sy));
        // Skips the GTK calls when nothing changed. The stored size starts at -1, which a computed
        // size of at least 1 never equals, so the first call goes through.
        if (x == placedX_ && y == placedY_ && width == placedW_ && height == placedH_) return;
        placedX_ = x, placedY_ = y, placedW_ = width, placedH_ = height;
        gtk_window_move(GTK_WINDOW(window_), x, y);
        // The size request is a lower bound for the window, so it has to be set before the resize
        // or the window could not shrink.
        gtk_widget_set_size_request(window_, width, height);
        gtk_window_resize(GTK_WINDOW(window_), width, height);
    }

    void snapshot(std::function<void(WebViewPicture)> done) {
        if (!view_) {
            // Without an engine the caller gets an empty picture at the next poll, so here too the
            // answer comes after the call has returned.
            factory_->later.push_back([done] { done({}); });
            return;
        }
        // Moved to the heap to travel as a plain pointer; onSnapshot takes ownership and frees it.
        auto* request = new std::function<void(WebViewPicture)>(std::move(done));
        webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                     WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, &onSnapshot, request);
    }

  private:
    // Null once the view's destructor has begun, so callers test the result.
    static GtkView* from(gpointer data) {
        return (*static_cast<std::shared_ptr<Link>*>(data))->view;
    }

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer data) {
        GtkView* self = from(data);
        if (!self || !self->callbacks_.onMessage) return;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        G_GNUC_END_IGNORE_DEPRECATIONS
        gchar* text = jsc_value_to_string(value);
        // Copied so that the GLib string can be freed before the app's callback runs.
        std::string message = text ? text : "";
        g_free(text);
        self->callbacks_.onMessage(message);
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        GtkView* self = from(data);
        if (!self) return;
        // The started, redirected and committed stages are not reported.
        if (event != WEBKIT_LOAD_FINISHED) return;
        const char* uri = webkit_web_view_get_uri(view);
        // A failed load is followed by a finished one for the old address (and
        // at times one for the engine's own error page): the failure was reported.
        if (self->failed_) return;
        // The engine counts an error page as loaded; the app does not.
        WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
        WebKitURIResponse* response =
            resource ? webkit_web_resource_get_response(resource) : nullptr;
        // Without a response the status is 0 and the page counts as loaded. A 404 ends as the
        // error "HTTP 404", while 399 would still pass.
        const guint status = response ? webkit_uri_response_get_status_code(response) : 0;
        if (status >= 400) {
            if (self->callbacks_.onError)
                self->callbacks_.onError("HTTP " + std::to_string(status));
            return;
        }
        // The address is the view's current one, which after a redirect differs from the one given
        // to load().
        if (self->callbacks_.onLoaded) self->callbacks_.onLoaded(uri ? uri : "");
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer data) {
        GtkView* self = from(data);
        if (!self) return FALSE;
        self->failed_ = true;
        // A load cut short by the next one is no failure of the page.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
            return FALSE;
        if (self->callbacks_.onError)
            self->callbacks_.onError(std::string(error ? error->message : "load failed") + " (" +
                                     (uri ? uri : "") + ")");
        // FALSE leaves the failure to the engine's default handling, which puts up its error page.
        return FALSE;
    }

    static void onTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                             gpointer data) {
        GtkView* self = from(data);
        logError(std::string("WebKitGtkWebView: the page process ended (") +
                 (reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "exceeded its memory") + ")");
        // Logged even without a view, but told to the app only while the view exists. Nothing is
        // reloaded here; that is left to the app.
        if (self && self->callbacks_.onError) self->callbacks_.onError("the page process ended");
    }

    static void onScriptDone(GObject* view, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        // The finish call yields either a value or an error, and both are owned here. A script
        // error goes to the log, not to onError.
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (error) {
            logWarning(std::string("WebKitGtkWebView: script error: ") + error->message);
            g_error_free(error);
        }
        if (value) g_object_unref(value);
    }

    static void onSnapshot(GObject* view, GAsyncResult* result, gpointer data) {
        // Takes the request back from snapshot(), so it is freed on return. The callback runs in
        // every case, with an empty picture when there is no image.
        std::unique_ptr<std::function<void(WebViewPicture)>> done(
            static_cast<std::function<void(WebViewPicture)>*>(data));
        GError* error = nullptr;
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
        WebViewPicture picture;
        if (error) {
            logWarning(std::string("WebKitGtkWebView: no snapshot: ") + error->message);
            g_error_free(error);
        }
        if (surface) {
            const int w = cairo_image_surface_get_width(surface);
            const int h = cairo_image_surface_get_height(surface);
            if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE && w > 0 && h > 0) {
                // Cairo may hold back drawing, so the surface must be flushed before its bytes are
                // read directly.
                cairo_surface_flush(surface);
                const unsigned char* bytes = cairo_image_surface_get_data(surface);
                // A row in the surface may be padded beyond 4 bytes a pixel, so rows are copied
                // one at a time. At width 10, row 2 goes from byte 2 * stride to element 20, 40
                // bytes long.
                const int stride = cairo_image_surface_get_stride(surface);
                picture.width = w;
                picture.height = h;
                picture.argb.resize(std::size_t(w) * h);
                for (int y = 0; y < h; ++y)
                    std::memcpy(&picture.argb[std::size_t(y) * w], bytes + std::size_t(y) * stride,
                                std::size_t(w) * 4);
            }
            cairo_surface_destroy(surface);
        }
        (*done)(std::move(picture));
    }

    std::shared_ptr<WebKitGtkWebViewFactory::Impl> factory_;
    std::shared_ptr<Link>* link_ = nullptr;  // the callbacks' user data
    // Not owned directly: the window holds the reference, so the pointer is valid as long as
    // window_ is.
    WebKitWebView* view_ = nullptr;
    GtkWidget* window_ = nullptr;
    WebViewCallbacks callbacks_;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int placedX_ = -1, placedY_ = -1, placedW_ = -1, placedH_ = -1;
    bool visible_ = false;
    bool failed_ = false;  // the last load() failed: no finished load counts until the next
    friend class bc::WebKitGtkWebViewFactory;
};

}  // namespace

WebKitGtkWebViewFactory::WebKitGtkWebViewFactory(WebKitGtkOptions options)
    : impl_(std::make_shared<Impl>()) {
    impl_->options = std::move(options);
    // On failure ok stays false and the context null, and the factory remains usable: its views
    // report "no web engine" on load.
    if (!gtk_init_check(nullptr, nullptr)) {
        logError("WebKitGtkWebView: GTK cannot open the display; pages will not show");
        return;
    }
    impl_->context = webkit_web_context_new();
    // The sandbox must be switched on before the context starts its first page process, so this is
    // settled here, ahead of any view. The trial run comes first because page processes could not
    // start under a sandbox that fails; sandboxed() tells the outcome.
    if (impl_->options.sandbox) {
        std::string why;
        if (sandboxCanStart(why)) {
            webkit_web_context_set_sandbox_enabled(impl_->context, TRUE);
            impl_->sandboxed = true;
        } else {
            logError("WebKitGtkWebView: the engine's sandbox cannot start (" + why +
                     "); pages run without it");
        }
    }
    impl_->ok = true;
}

WebKitGtkWebViewFactory::~WebKitGtkWebViewFactory() {
    // Drops the factory's reference to the context. The loop below does not block and ends early
    // when nothing is pending.
    if (impl_->context) g_object_unref(impl_->context);
    // What the context still has to say goes now, not into a later GTK user.
    for (int i = 0;
         i < impl_->options.iterationsPerPoll && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

bool WebKitGtkWebViewFactory::ok() const {
    return impl_->ok;
}

bool WebKitGtkWebViewFactory::sandboxed() const {
    return impl_->sandboxed;
}

std::unique_ptr<WebView> WebKitGtkWebViewFactory::create() {
    // A view is returned even when the factory is not ok; the app learns of it through onError
    // after load().
    return std::make_unique<GtkView>(impl_);
}

void WebKitGtkWebViewFactory::poll() {
    // Taken out before running, so work queued by one of these functions waits for the next poll.
    std::vector<std::function<void()>> later = std::move(impl_->later);
    impl_->later.clear();
    for (auto& fn : later) fn();
    // Tested after the queue has run, because the queue is filled by views that have no engine.
    if (!impl_->ok) return;
    // Bounded: one iteration a frame falls behind a loading page; an unbounded
    // drain could hold the frame while the page keeps the context busy.
    for (int i = 0;
         i < impl_->options.iterationsPerPoll && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

void WebKitGtkWebViewFactory::snapshot(WebView& view, std::function<void(WebViewPicture)> done) {
    if (auto* gtk = dynamic_cast<GtkView*>(&view)) {
        gtk->snapshot(std::move(done));
    } else {
        // A view of another kind gets its empty picture at once, inside this call.
        done({});
    }
}

}  // namespace bc
