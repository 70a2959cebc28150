#include "platform/facefinder/DlibFaceFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "FacePictures.h"
#include "platform/core/Log.h"

namespace bc {
namespace {

const std::filesystem::path kCorpus = BC_TESTDATA_DIR;
const std::filesystem::path kAstronaut = kCorpus / "faces/astronaut.png";

// The detector's model is built once for the whole file: it takes a fraction
// of a second.
DlibFaceFinder& finder() {
    static DlibFaceFinder f;
    return f;
}

class DlibFaceFinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto p = test::loadFacePicture(kAstronaut);
        if (!p) GTEST_SKIP() << "the test photos are missing: " << kAstronaut.string();
        astronaut = *p;
    }
    FacePicture astronaut;
};

double centreX(const FoundFace& f) {
    return f.x + f.width / 2.0;
}
double centreY(const FoundFace& f) {
    return f.y + f.height / 2.0;
}

TEST_F(DlibFaceFinderTest, TheAstronautsFaceIsFoundWhereItIs) {
    const auto faces = finder().find(astronaut);
    ASSERT_EQ(faces.size(), 1u);
    // The face spans about x 175-270, y 70-185 of the 512-pixel portrait.
    EXPECT_NEAR(centreX(faces[0]), 222, 25);
    EXPECT_NEAR(centreY(faces[0]), 128, 25);
    EXPECT_GT(faces[0].width, 60);
    EXPECT_LT(faces[0].width, 160);
    EXPECT_NEAR(faces[0].rollDegrees, 0, 8) << "the head is only slightly turned";
}

// Turned either way, every degree up to 30, the face is still found at the
// turned place, and its roll follows the turn: the eye line comes out level
// once the roll is undone.
TEST_F(DlibFaceFinderTest, TheRollFollowsATurnedPhoto) {
    const FoundFace upright = finder().find(astronaut).at(0);
    for (int degrees = -30; degrees <= 30; ++degrees) {
        const double turn = degrees;
        const auto faces = finder().find(test::turned(astronaut, turn));
        ASSERT_FALSE(faces.empty()) << turn << " degrees";
        const auto [ex, ey] =
            test::turnedPoint(astronaut, centreX(upright), centreY(upright), turn);
        EXPECT_LT(std::hypot(centreX(faces[0]) - ex, centreY(faces[0]) - ey), 0.2 * upright.width)
            << turn << " degrees";
        EXPECT_NEAR(faces[0].rollDegrees - upright.rollDegrees, turn, 5.0) << turn << " degrees";
    }
}

TEST_F(DlibFaceFinderTest, MirroredScaledAndSmallPhotosStillShowTheFace) {
    struct Case {
        const char* what;
        FacePicture picture;
        double scale;  // of the box against the 512-pixel original
    };
    const Case cases[] = {
        {"mirrored", test::mirrored(astronaut), 1.0},
        {"a 1080-pixel photo", test::scaled(astronaut, 1080.0 / 512), 1080.0 / 512},
        {"a 300-pixel photo", test::scaled(astronaut, 300.0 / 512), 300.0 / 512},
    };
    const FoundFace upright = finder().find(astronaut).at(0);
    for (const Case& c : cases) {
        const auto faces = finder().find(c.picture);
        ASSERT_EQ(faces.size(), 1u) << c.what;
        EXPECT_NEAR(faces[0].width, upright.width * c.scale, 0.25 * upright.width * c.scale)
            << c.what;
    }
}

TEST_F(DlibFaceFinderTest, SeveralFacesComeLargestFirst) {
    FacePicture canvas = test::scaled(astronaut, 2.0);   // 1024 x 1024, the big face top-left
    canvas = test::pasted(canvas, astronaut, 512, 512);  // the small one bottom-right
    const auto faces = finder().find(canvas);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_GT(faces[0].width, faces[1].width * 1.5);
    EXPECT_LT(centreX(faces[0]), 512);
    EXPECT_GT(centreX(faces[1]), 512);
}

TEST_F(DlibFaceFinderTest, PhotosWithoutAFaceGiveNone) {
    for (const char* name :
         {"exif-orientation-examples/Landscape_1.jpg", "exifr/large/canon-dslr.jpg"}) {
        auto p = test::loadFacePicture(kCorpus / name, 1080);
        ASSERT_TRUE(p) << name;
        EXPECT_TRUE(finder().find(*p).empty()) << name;
    }
}

// A newer photo's search may start while an older one runs on: both answer
// as if alone.
TEST_F(DlibFaceFinderTest, SearchesFromTwoThreadsAtOnceBothFindTheFace) {
    DlibFaceFinder shared;
    const FacePicture tilted = test::turned(astronaut, 15);
    std::vector<FoundFace> a, b;
    std::thread first([&] { a = shared.find(astronaut); });
    std::thread second([&] { b = shared.find(tilted); });
    first.join();
    second.join();
    const auto aloneA = finder().find(astronaut), aloneB = finder().find(tilted);
    ASSERT_EQ(a.size(), aloneA.size());
    ASSERT_EQ(b.size(), aloneB.size());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(a[0].x, aloneA[0].x);
    EXPECT_EQ(a[0].rollDegrees, aloneA[0].rollDegrees);
    EXPECT_EQ(b[0].x, aloneB[0].x);
    EXPECT_EQ(b[0].rollDegrees, aloneB[0].rollDegrees);
}

TEST(DlibFaceFinder, AnInconsistentPictureIsRefusedWithALogLine) {
    Log log;
    Log::setCurrent(&log);
    DlibFaceFinder f;
    EXPECT_TRUE(f.find(FacePicture{10, 10, std::vector<std::uint8_t>(7)}).empty());
    EXPECT_TRUE(f.find(FacePicture{}).empty());
    EXPECT_TRUE(log.contains("DlibFaceFinder: a picture of 10x10 with 7 bytes"));
    Log::setCurrent(nullptr);
}

}  // namespace
}  // namespace bc
