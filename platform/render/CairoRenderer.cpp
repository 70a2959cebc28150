/*
 * Paints the scene into an in-memory Cairo image, normally once per render phase. The scene walk
 * in drawScene speaks only to a Painter and a Viewports, so the same walk either fills a DrawList
 * or paints straight onto the picture. Impl::render chooses between the two, compares the recorded
 * list with the last painted one, and moves pictureVersion when it paints. Both routes share one
 * surface and one context, which allocate() must have created before a frame can run.
 */
#include "platform/render/CairoRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/CairoPainter.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenLayer.h"

namespace bc {
namespace {

// Bounds each side; at 4 bytes a pixel, a picture of this size both ways takes 1 GiB.
constexpr int kMaxSide = 16384;

struct DrawItem {
    int sortingOrder;
    float depth;
    std::size_t index;
    WorldQuad quad;
    ScreenQuad screen;
};

// Camera and order are asked for once per frame, so the sort and both drawing passes see the same
// answers. A null camera means the layer goes over the whole screen.
struct LayerEntry {
    ScreenLayer* layer;
    Camera* camera;
    int order;
};

// Twice the signed area of the triangle a, b, c with y up: positive counter-clockwise.
float cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    // For a=(0,0), b=(2,0), c=(2,1) this gives 2*1 - 0*2 = 2; swapping b and c gives -2.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void drawWorldQuad(Painter& painter, const WorldQuad& q, const ScreenQuad& s) {
    const Shader* shader = q.shader;
    // A quad without a usable shader is still painted, in magenta and without its texture.
    if (!shader || !shader->isSupported()) {
        painter.fillQuad(s, QuadStyle{Color::magenta(), true});
        return;
    }
    QuadStyle style;
    style.opaque = !shader->isTransparent();
    // White stands in for the quad's own colour when the shader ignores it, so a TextureOnly quad
    // that has no texture ends up as a plain white fill.
    style.color = shader->coloring() == ShaderColoring::TextureOnly ? Color::white() : q.color;
    if (shader->coloring() == ShaderColoring::ColorOnly || !q.texture) {
        painter.fillQuad(s, style);
    } else {
        painter.drawTexture(*q.texture, q.source, s, style);
    }
}

}  // namespace

struct CairoRenderer::Impl final : Viewports {
    Engine& engine;
    int width = 1;
    int height = 1;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    CairoPainter painter;
    std::uint64_t frames = 0;
    std::uint64_t pictureVersion = 0;
    // What the picture shows (valid while `shown` is), and the frame being recorded.
    DrawList drawn, next;
    // While false, the next recorded frame is painted even if it equals `drawn`.
    bool shown = false;
    // Only the lifetime matters, not the value: the render hook holds a weak reference that
    // expires together with this object.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool reportedCairoError = false;
    // An entry with a null listener has been removed and waits to be erased.
    std::vector<std::pair<std::uint64_t, CameraPictureSource::Listener>> camerasDrawnListeners;
    std::uint64_t nextListener = 0;

    explicit Impl(Engine& e) : engine(e) {}
    ~Impl() override { release(); }

    void release() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
        cr = nullptr;
        surface = nullptr;
    }

    void allocate(int w, int h) {
        release();
        width = std::clamp(w, 1, kMaxSide);
        height = std::clamp(h, 1, kMaxSide);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cr = cairo_create(surface);
        clearBlack();
        cairo_surface_flush(surface);
        // Without this, an unchanged scene would match the old list, be skipped, and leave the new
        // surface black.
        shown = false;
        ++pictureVersion;
    }

    void clearBlack() {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    void render(bool evenIfUnchanged);
    // Walks the scene in drawing order, through `p` and `v`: the whole frame.
    void drawScene(Painter& p, Viewports& v);
    void drawCamera(Camera& camera, const std::vector<Renderer*>& renderers,
                    const std::vector<LayerEntry>& layers, Painter& p, Viewports& v);
    // An exception ends this layer only; what it drew before throwing stays, and the rest of the
    // frame goes on.
    void drawLayer(const LayerEntry& e, Painter& p) {
        try {
            e.layer->drawLayer(p);
        } catch (const std::exception& ex) {
            engine.log().error(std::string("Exception drawing a canvas: ") + ex.what());
        }
    }

    // Viewports on the Cairo picture.
    void begin(const Rect& pr, bool clear, const Color& c) override {
        // The viewport's y counts up from the bottom while Cairo's counts down from the top: with
        // height 600, a viewport at y 100 and 200 high starts at 600 - 100 - 200 = 300. The save
        // is undone by end(), which lifts the clip, so the two calls must stay paired.
        cairo_save(cr);
        cairo_rectangle(cr, pr.x, height - pr.y - pr.height, pr.width, pr.height);
        cairo_clip(cr);
        if (clear) {
            cairo_set_source_rgb(cr, clamp01(c.r), clamp01(c.g), clamp01(c.b));
            cairo_paint(cr);
        }
    }
    void end() override { cairo_restore(cr); }
    void camerasDrawn() override;
};

void CairoRenderer::Impl::render(bool evenIfUnchanged) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        // A context in an error state draws nothing more; start a fresh one.
        if (!reportedCairoError) {
            engine.log().error(std::string("Renderer: drawing failed: ") +
                               cairo_status_to_string(cairo_status(cr)));
            reportedCairoError = true;
        }
        cairo_destroy(cr);
        cr = cairo_create(surface);
        shown = false;
    }
    ++frames;

    // A listener of the cameras' picture may change the scene while the frame
    // draws, so with one the frame is drawn as it is walked. Otherwise it is
    // recorded first, and a frame that would paint what the picture already
    // shows is not painted again.
    std::erase_if(camerasDrawnListeners, [](const auto& l) { return !l.second; });
    // Entries already removed were erased just above, so they no longer force direct painting.
    const bool direct = !camerasDrawnListeners.empty();
    if (!direct) {
        // After a swap this still holds an older frame's commands.
        next.clear();
        drawScene(next, next);
        if (shown && !evenIfUnchanged && next == drawn) return;
    }
    cairo_surface_flush(surface);
    clearBlack();
    painter.begin(cr, height);
    if (direct) {
        drawScene(painter, *this);
    } else {
        next.play(painter, *this);
    }
    painter.end();
    cairo_surface_flush(surface);
    // After a direct frame `next` holds nothing current, which does no harm because `shown` turns
    // false below.
    std::swap(drawn, next);
    shown = !direct && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    ++pictureVersion;
}

void CairoRenderer::Impl::drawScene(Painter& p, Viewports& v) {
    std::vector<Camera*> cameras;
    for (Camera* c : engine.findObjectsOfType<Camera>()) {
        if (c->enabled()) cameras.push_back(c);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    std::vector<Renderer*> renderers;
    for (Renderer* r : engine.findObjectsOfType<Renderer>()) {
        if (r->enabled()) renderers.push_back(r);
    }

    std::vector<LayerEntry> layers;
    for (ScreenLayer* l : engine.findObjectsOfType<ScreenLayer>()) {
        // A layer that is not a Component has no enabled flag to read and counts as enabled.
        auto* component = dynamic_cast<Component*>(l);
        if (component && !component->enabled()) continue;
        layers.push_back({l, l->layerCamera(), l->layerOrder()});
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const LayerEntry& a, const LayerEntry& b) { return a.order < b.order; });

    for (Camera* camera : cameras) drawCamera(*camera, renderers, layers, p, v);
    // Placed before the overlay layers, so listeners get a picture without them.
    v.camerasDrawn();

    // Over everything: layers with no camera. A layer whose camera is not drawing is not drawn.
    for (const LayerEntry& e : layers) {
        if (!e.camera) drawLayer(e, p);
    }
}

void CairoRenderer::Impl::camerasDrawn() {
    if (camerasDrawnListeners.empty()) return;
    cairo_surface_flush(surface);
    FrameView picture{width, height,
                      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)),
                      cairo_image_surface_get_stride(surface) / 4};
    // Indexing and re-reading the size let a listener add others during the loop; those are called
    // in this same pass. Removal only nulls an entry, so positions hold until the erase below.
    for (std::size_t i = 0; i < camerasDrawnListeners.size(); ++i) {
        auto listener = camerasDrawnListeners[i].second;  // it may remove itself
        try {
            if (listener) listener(picture);
        } catch (const std::exception& ex) {
            engine.log().error(std::string("Exception in a camera picture listener: ") + ex.what());
        }
    }
    std::erase_if(camerasDrawnListeners, [](const auto& l) { return !l.second; });
}

void CairoRenderer::Impl::drawCamera(Camera& camera, const std::vector<Renderer*>& renderers,
                                     const std::vector<LayerEntry>& layers, Painter& p,
                                     Viewports& v) {
    Rect pr = camera.pixelRect();
    if (pr.width <= 0 || pr.height <= 0) return;
    // Opened after the empty-viewport return, so each begin reaches the end() below. With other
    // clear flags, what earlier cameras painted stays visible.
    v.begin(pr,
            camera.clearFlags == CameraClearFlags::SolidColor ||
                camera.clearFlags == CameraClearFlags::Skybox,
            camera.backgroundColor);

    std::vector<DrawItem> items;
    items.reserve(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        DrawItem item{renderers[i]->sortingOrder, 0, i, {}, {}};
        try {
            if (!renderers[i]->worldQuad(item.quad)) continue;
        } catch (const std::exception& ex) {
            engine.log().error(std::string("Exception in a renderer of '") + renderers[i]->name() +
                               "': " + ex.what());
            continue;
        }
        Vector3 at[4];
        // All four corners must be beyond the near plane, but one within the far plane is enough:
        // with far at 100, corner depths 90, 90, 110, 110 are kept.
        bool inFront = true, anyBeforeFar = false;
        float depthSum = 0;
        for (int k = 0; k < 4; ++k) {
            at[k] = camera.worldToScreenPoint(item.quad.corners[k]);
            inFront = inFront && at[k].z >= camera.nearClipPlane;
            anyBeforeFar = anyBeforeFar || at[k].z <= camera.farClipPlane;
            depthSum += at[k].z;
        }
        // Quads crossing the near plane are not clipped: they are left out whole.
        if (!inFront || !anyBeforeFar) continue;
        item.screen = {Vector2(at[0]), Vector2(at[1]), Vector2(at[2]), Vector2(at[3])};
        // An edge-on quad has zero area and is dropped too, unless it is two-sided.
        if (!item.quad.twoSided &&
            cross(item.screen.bottomLeft, item.screen.bottomRight, item.screen.topRight) <= 0) {
            continue;  // seen from behind
        }
        item.depth = depthSum * 0.25f;
        items.push_back(item);
    }
    // Far quads come first within a sorting order so nearer ones blend over them; ties keep the
    // order the engine listed them in.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    for (const DrawItem& item : items) drawWorldQuad(p, item.quad, item.screen);

    // Still inside the viewport, so these layers are clipped to it.
    for (const LayerEntry& e : layers) {
        if (e.camera == &camera) drawLayer(e, p);
    }
    v.end();
}

CairoRenderer::CairoRenderer(Engine& engine, int width, int height)
    : impl_(std::make_unique<Impl>(engine)) {
    // Must precede the hook, since render() reads the context at once.
    impl_->allocate(width, height);
    // The hook outlives this renderer harmlessly: it checks the renderer is still there.
    std::weak_ptr<bool> alive = impl_->alive;
    engine.addHook(FramePhase::Render, [alive, this] {
        if (alive.lock()) impl_->render(false);
    });
}

CairoRenderer::~CairoRenderer() = default;

int CairoRenderer::width() const {
    return impl_->width;
}
int CairoRenderer::height() const {
    return impl_->height;
}

FrameView CairoRenderer::frame() const {
    auto* data =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(impl_->surface));
    // The view points into the live surface rather than a copy, so later frames change its pixels
    // and setSize() can invalidate it. Cairo gives the stride in bytes; dividing by 4 makes it
    // pixels.
    return {impl_->width, impl_->height, data, cairo_image_surface_get_stride(impl_->surface) / 4};
}

void CairoRenderer::setSize(int width, int height) {
    // Compares clamped sizes, so asking for 0 when the side is already 1 keeps the picture instead
    // of blacking it out.
    if (std::clamp(width, 1, kMaxSide) == impl_->width &&
        std::clamp(height, 1, kMaxSide) == impl_->height)
        return;
    impl_->allocate(width, height);
}

void CairoRenderer::render() {
    impl_->render(true);
}

std::uint64_t CairoRenderer::addCamerasDrawnListener(Listener listener) {
    // Ids start at 1 and are not reused after a removal.
    impl_->camerasDrawnListeners.emplace_back(++impl_->nextListener, std::move(listener));
    return impl_->nextListener;
}

void CairoRenderer::removeCamerasDrawnListener(std::uint64_t id) {
    for (auto& l : impl_->camerasDrawnListeners) {
        // Nulled rather than erased because a listener may call this while camerasDrawn() is
        // looping; an unknown id changes nothing.
        if (l.first == id) l.second = nullptr;
    }
}

std::uint64_t CairoRenderer::framesRendered() const {
    return impl_->frames;
}

std::uint64_t CairoRenderer::pictureVersion() const {
    return impl_->pictureVersion;
}

}  // namespace bc
