#include "platform/facefinder/DlibFaceFinder.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace bc {

struct DlibFaceFinder::Detector {
    dlib::frontal_face_detector detect = dlib::get_frontal_face_detector();
    // The same filters scanning only the two finest pyramid levels: in the roll
    // sweep the face's size is known, so the coarser levels are wasted work.
    dlib::frontal_face_detector nearSize = [this] {
        dlib::frontal_face_detector::image_scanner_type scanner;
        scanner.copy_configuration(detect.get_scanner());
        scanner.set_max_pyramid_levels(3);
        std::vector<dlib::frontal_face_detector::feature_vector_type> w;
        for (unsigned long i = 0; i < detect.num_detectors(); ++i) w.push_back(detect.get_w(i));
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

// The best score of a face near the neighbourhood's centre at each turn, and
// where (in the picture) that face's centre is.
struct Sweep {
    std::vector<double> scores;
    std::vector<dlib::dpoint> centres;
};

Sweep sweep(dlib::frontal_face_detector& detect, const Gray& gray, dlib::dpoint at, double side,
            const std::vector<double>& turns) {
    // Scaled so that the face is about 110 pixels (the detector's window is 80,
    // and its two finest levels are scanned), twice the face's side across.
    const double shrink = std::min(1.0, 110.0 / side);
    const int around = static_cast<int>(std::ceil(side * 2.0));
    Gray crop = squareAround(gray, at.x(), at.y(), around);
    if (shrink < 1.0) {
        Gray small(static_cast<long>(around * shrink), static_cast<long>(around * shrink));
        dlib::resize_image(crop, small);
        crop.swap(small);
    }
    const double toGray = static_cast<double>(around) / crop.nc();
    const dlib::dpoint middle(crop.nc() / 2.0, crop.nr() / 2.0);
    Sweep out;
    for (double a : turns) {
        Gray turned;
        // rotate_image maps the crop's points into the turned picture: undo that.
        const dlib::point_transform_affine toCrop =
            dlib::inv(dlib::rotate_image(crop, turned, a * kPi / 180.0));
        std::vector<dlib::rect_detection> found;
        detect(turned, found, -0.6);
        double best = kNone;
        dlib::dpoint where = at;
        for (const auto& r : found) {
            const dlib::dpoint c = toCrop(dlib::dpoint(dlib::center(r.rect)));
            if (dlib::length(c - middle) < 0.5 * side / toGray && r.detection_confidence > best) {
                best = r.detection_confidence;
                where = at + (c - middle) * toGray;
            }
        }
        out.scores.push_back(best);
        out.centres.push_back(where);
    }
    return out;
}

// The score at i averaged with its neighbours up to `reach` away (nearer ones
// weigh more): the detector's score jumps from one turn to the next as the face
// falls differently on its grid of cells. A turn with no face counts -1.
double smoothed(const std::vector<double>& scores, std::size_t i, int reach) {
    double sum = 0, weights = 0;
    for (int k = -reach; k <= reach; ++k) {
        const long j = static_cast<long>(i) + k;
        if (j < 0 || j >= static_cast<long>(scores.size())) continue;
        const double w = reach + 1 - std::abs(k);
        sum += w * std::max(-1.0, scores[static_cast<std::size_t>(j)]);
        weights += w;
    }
    return sum / weights;
}

std::size_t smoothedPeak(const std::vector<double>& scores, int reach) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < scores.size(); ++i)
        if (smoothed(scores, i, reach) > smoothed(scores, best, reach)) best = i;
    return best;
}

}  // namespace

DlibFaceFinder::DlibFaceFinder(DlibFaceFinderOptions options) : options_(options) {}
DlibFaceFinder::~DlibFaceFinder() = default;

std::vector<FoundFace> DlibFaceFinder::find(const FacePicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        logError("DlibFaceFinder: a picture of " + std::to_string(picture.width) + "x" +
                 std::to_string(picture.height) + " with " + std::to_string(picture.rgba.size()) +
                 " bytes is not one to search");
        return {};
    }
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
        const Sweep swept = sweep(detector_->nearSize, gray, dlib::center(d.rect), side, turns);
        const int reach =
            std::max(1, static_cast<int>(std::lround(5.0 / options_.rollStepDegrees)));
        const std::size_t at = smoothedPeak(swept.scores, reach);
        // A face is found again once stood upright; a pattern that only looked
        // like one at a single turn is not.
        if (smoothed(swept.scores, at, reach) < options_.minUprightScore) continue;
        double turn = turns[at];
        if (at > 0 && at + 1 < turns.size()) {
            // A parabola through the peak and its neighbours puts it between steps.
            const double l = smoothed(swept.scores, at - 1, reach),
                         m = smoothed(swept.scores, at, reach),
                         r = smoothed(swept.scores, at + 1, reach);
            const double denom = l - 2 * m + r;
            if (denom < 0)
                turn += std::clamp(0.5 * (l - r) / denom, -0.5, 0.5) * options_.rollStepDegrees;
        }
        // The upright face's centre: a leaning face's first box sits off it.
        const dlib::dpoint centre =
            swept.scores[at] > kNone ? swept.centres[at] : dlib::dpoint(dlib::center(d.rect));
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
