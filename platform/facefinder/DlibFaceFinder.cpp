#include "platform/facefinder/DlibFaceFinder.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace bc {

struct DlibFaceFinder::Detector {
    dlib::frontal_face_detector detect = dlib::get_frontal_face_detector();
    // The upright frontal filter alone (of the five, the others look left, right
    // or lean), scanning only the two finest pyramid levels: in the roll sweep the
    // face's size is known, and a leaning filter would fire as well on a turned
    // face and flatten the peak the sweep looks for.
    dlib::frontal_face_detector upright = [this] {
        dlib::frontal_face_detector::image_scanner_type scanner;
        scanner.copy_configuration(detect.get_scanner());
        scanner.set_max_pyramid_levels(3);
        const std::vector<dlib::frontal_face_detector::feature_vector_type> w{detect.get_w(0)};
        return dlib::frontal_face_detector(scanner, detect.get_overlap_tester(), w);
    }();
};

namespace {

using Gray = dlib::array2d<unsigned char>;

constexpr double kPi = 3.14159265358979323846;

// The picture's luminance at `width` x `height`: each pixel the mean of the
// source pixels it covers when shrinking, a bilinear sample when growing.
Gray grayAt(const FacePicture& p, int width, int height) {
    Gray out(height, width);
    const double sx = static_cast<double>(p.width) / width,
                 sy = static_cast<double>(p.height) / height;
    auto luma = [&](int x, int y) {
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return (77 * px[0] + 150 * px[1] + 29 * px[2]) >> 8;
    };
    if (width == p.width && height == p.height) {
        // Already at the size searched (the framing loads it so): luminance only.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out[y][x] = static_cast<unsigned char>(luma(x, y));
        return out;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sx > 1.0 || sy > 1.0) {
                const int x0 = static_cast<int>(x * sx), y0 = static_cast<int>(y * sy);
                const int x1 = std::max(x0 + 1, std::min(p.width, static_cast<int>((x + 1) * sx)));
                const int y1 = std::max(y0 + 1, std::min(p.height, static_cast<int>((y + 1) * sy)));
                long sum = 0;
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i) sum += luma(i, j);
                out[y][x] = static_cast<unsigned char>(sum / ((x1 - x0) * (y1 - y0)));
            } else {
                const double fx = std::max(0.0, (x + 0.5) * sx - 0.5),
                             fy = std::max(0.0, (y + 0.5) * sy - 0.5);
                const int i = std::min(static_cast<int>(fx), p.width - 1),
                          j = std::min(static_cast<int>(fy), p.height - 1);
                const int i1 = std::min(i + 1, p.width - 1), j1 = std::min(j + 1, p.height - 1);
                const double ax = fx - i, ay = fy - j;
                const double v = (luma(i, j) * (1 - ax) + luma(i1, j) * ax) * (1 - ay) +
                                 (luma(i, j1) * (1 - ax) + luma(i1, j1) * ax) * ay;
                out[y][x] = static_cast<unsigned char>(std::lround(v));
            }
        }
    }
    return out;
}

// A square of `side` pixels of `img` centred on (cx, cy); outside the picture
// the nearest edge pixel repeats, so the border draws no false edge.
Gray squareAround(const Gray& img, double cx, double cy, int side) {
    Gray out(side, side);
    const long w = img.nc(), h = img.nr();
    const long left = std::lround(cx - side / 2.0), top = std::lround(cy - side / 2.0);
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x)
            out[y][x] = img[std::clamp(top + y, 0L, h - 1)][std::clamp(left + x, 0L, w - 1)];
    return out;
}

constexpr double kNone = -1e9;  // no detection near the face at that turn

// The face's neighbourhood turned through a sweep of turns, each turn searched
// only when asked for: the best score of a face near the neighbourhood's centre
// at that turn, and where (in the picture) that face's centre is.
class TurnSweep {
  public:
    TurnSweep(dlib::frontal_face_detector& detect, const Gray& gray, dlib::dpoint at, double side,
              std::vector<double> turns)
        : detect_(detect), at_(at), side_(side), turns_(std::move(turns)),
          scores_(turns_.size()), centres_(turns_.size()) {
        // Scaled so that the face is at most 88 pixels (the detector's window is
        // 80, and its two finest levels are scanned), twice the face's side across.
        const double shrink = std::min(1.0, 88.0 / side);
        const int around = static_cast<int>(std::ceil(side * 2.0));
        crop_ = squareAround(gray, at.x(), at.y(), around);
        if (shrink < 1.0) {
            Gray small(static_cast<long>(around * shrink), static_cast<long>(around * shrink));
            dlib::resize_image(crop_, small);
            crop_.swap(small);
        }
        toGray_ = static_cast<double>(around) / crop_.nc();
        middle_ = dlib::dpoint(crop_.nc() / 2.0, crop_.nr() / 2.0);
    }

    std::size_t size() const { return turns_.size(); }
    double turn(std::size_t i) const { return turns_[i]; }
    double score(std::size_t i) {
        search(i);
        return *scores_[i];
    }
    dlib::dpoint centre(std::size_t i) {
        search(i);
        return centres_[i];
    }

  private:
    void search(std::size_t i) {
        if (scores_[i]) return;
        Gray turned;
        // rotate_image maps the crop's points into the turned picture: undo that.
        const dlib::point_transform_affine toCrop =
            dlib::inv(dlib::rotate_image(crop_, turned, turns_[i] * kPi / 180.0));
        std::vector<dlib::rect_detection> found;
        detect_(turned, found, -0.6);
        double best = kNone;
        dlib::dpoint where = at_;
        for (const auto& r : found) {
            const dlib::dpoint c = toCrop(dlib::dpoint(dlib::center(r.rect)));
            if (dlib::length(c - middle_) < 0.5 * side_ / toGray_ && r.detection_confidence > best) {
                best = r.detection_confidence;
                where = at_ + (c - middle_) * toGray_;
            }
        }
        scores_[i] = best;
        centres_[i] = where;
    }

    dlib::frontal_face_detector& detect_;
    dlib::dpoint at_;
    double side_;
    std::vector<double> turns_;
    std::vector<std::optional<double>> scores_;
    std::vector<dlib::dpoint> centres_;
    Gray crop_;
    double toGray_ = 1;
    dlib::dpoint middle_;
};

// The score at i averaged with its neighbours up to `reach` away (nearer ones
// weigh more), taking every `stride`-th turn: the detector's score jumps from
// one turn to the next as the face falls differently on its grid of cells. A
// turn with no face counts -1.
double smoothed(TurnSweep& sweep, std::size_t i, int reach, int stride = 1) {
    double sum = 0, weights = 0;
    for (int k = -reach; k <= reach; k += stride) {
        const long j = static_cast<long>(i) + k;
        if (j < 0 || j >= static_cast<long>(sweep.size())) continue;
        const double w = reach + 1 - std::abs(k);
        sum += w * std::max(-1.0, sweep.score(static_cast<std::size_t>(j)));
        weights += w;
    }
    return sum / weights;
}

// The turn the smoothed score peaks at. Searching every turn costs a detection
// each, so the peak is first sought over every other turn, then climbed to over
// all turns from there.
std::size_t smoothedPeak(TurnSweep& sweep, int reach) {
    const int stride = reach >= 2 ? 2 : 1;
    std::size_t best = 0;
    for (std::size_t i = static_cast<std::size_t>(stride); i < sweep.size(); i += stride)
        if (smoothed(sweep, i, reach, stride) > smoothed(sweep, best, reach, stride)) best = i;
    for (;;) {
        const double here = smoothed(sweep, best, reach);
        if (best > 0 && smoothed(sweep, best - 1, reach) > here) {
            --best;
        } else if (best + 1 < sweep.size() && smoothed(sweep, best + 1, reach) > here) {
            ++best;
        } else {
            return best;
        }
    }
}

}  // namespace

DlibFaceFinder::DlibFaceFinder(DlibFaceFinderOptions options) : options_(options) {}
DlibFaceFinder::~DlibFaceFinder() = default;

void DlibFaceFinder::prepare() {
    std::lock_guard lock(mutex_);
    if (!detector_) detector_ = std::make_unique<Detector>();
}

std::vector<FoundFace> DlibFaceFinder::find(const FacePicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        logError("DlibFaceFinder: a picture of " + std::to_string(picture.width) + "x" +
                 std::to_string(picture.height) + " with " + std::to_string(picture.rgba.size()) +
                 " bytes is not one to search");
        return {};
    }
    std::lock_guard lock(mutex_);
    if (!detector_) detector_ = std::make_unique<Detector>();
    auto& detect = detector_->detect;

    // The detection picture: the longer side within [minLongSide, maxLongSide].
    const int longSide = std::max(picture.width, picture.height);
    double scale = 1.0;
    if (longSide > options_.maxLongSide)
        scale = static_cast<double>(options_.maxLongSide) / longSide;
    else if (longSide < options_.minLongSide)
        scale = 2.0;
    const int w = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
    const Gray gray = grayAt(picture, w, h);

    std::vector<dlib::rect_detection> all;
    detect(gray, all, 0.0);
    // The surest first, so that of two boxes on one face (the detector's upright
    // and leaning filters may both fire) the surer one stays; weak ones are
    // patterns that only look like a face (folds of cloth, a helmet's rim).
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.detection_confidence > b.detection_confidence;
    });
    std::vector<dlib::rect_detection> found;
    for (const auto& d : all) {
        if (d.detection_confidence < options_.minScore) continue;
        const bool sameFace = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            const double dx = dlib::center(f.rect).x() - dlib::center(d.rect).x();
            const double dy = dlib::center(f.rect).y() - dlib::center(d.rect).y();
            return std::hypot(dx, dy) < 0.5 * std::max(f.rect.width(), d.rect.width());
        });
        if (!sameFace) found.push_back(d);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.rect.area() > b.rect.area(); });

    std::vector<FoundFace> faces;
    for (const dlib::rect_detection& d : found) {
        // The roll: the face's neighbourhood turned through a sweep of turns;
        // the detector is surest of a face standing upright.
        const double side = std::max(d.rect.width(), d.rect.height());
        std::vector<double> turns;
        for (double a = -options_.maxRollDegrees; a <= options_.maxRollDegrees + 1e-6;
             a += options_.rollStepDegrees)
            turns.push_back(a);
        TurnSweep swept(detector_->upright, gray, dlib::center(d.rect), side, std::move(turns));
        const int reach =
            std::max(1, static_cast<int>(std::lround(5.0 / options_.rollStepDegrees)));
        const std::size_t at = smoothedPeak(swept, reach);
        // A face is found again once stood upright; a pattern that only looked
        // like one at a single turn is not.
        if (smoothed(swept, at, reach) < options_.minUprightScore) continue;
        double turn = swept.turn(at);
        if (at > 0 && at + 1 < swept.size()) {
            // A parabola through the peak and its neighbours puts it between steps.
            const double l = smoothed(swept, at - 1, reach), m = smoothed(swept, at, reach),
                         r = smoothed(swept, at + 1, reach);
            const double denom = l - 2 * m + r;
            if (denom < 0)
                turn += std::clamp(0.5 * (l - r) / denom, -0.5, 0.5) * options_.rollStepDegrees;
        }
        // The upright face's centre: a leaning face's first box sits off it.
        const dlib::dpoint centre =
            swept.score(at) > kNone ? swept.centre(at) : dlib::dpoint(dlib::center(d.rect));
        FoundFace face;
        face.width = face.height = static_cast<float>(side / scale);
        face.x = static_cast<float>(centre.x() / scale) - face.width / 2;
        face.y = static_cast<float>(centre.y() / scale) - face.height / 2;
        // Turning the picture by `turn` stands the face up: the face leans the other way.
        face.rollDegrees = static_cast<float>(-turn);
        face.score = d.detection_confidence;
        faces.push_back(face);
    }
    return faces;
}

}  // namespace bc
