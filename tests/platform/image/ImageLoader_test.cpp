/*
 * Loads pictures from disk by path or by resource name and checks their scaled size, pixels,
 * orientation, texture options and refusals. Input is either a corpus file or a small file that
 * the test writes into a temporary folder of its own, made before the test and deleted after it.
 * Scaled results are held against values worked out by hand or against a separate average of the
 * full-size decode. Where two pictures are compared by mean difference, the sizes are settled
 * first and the bound is set well below what a wrong picture scores.
 */
#include "platform/image/ImageLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "ImageTestSupport.h"
#include "platform/image/ImageCodec.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// Gives each test a private folder `dir` and helpers that fill it.
class ImageLoaderTest : public test::WithOwnLog {
  protected:
    void SetUp() override {
        WithOwnLog::SetUp();
        // The process id and the test name together keep tests that run in parallel processes out
        // of each other's folders.
        dir = fs::temp_directory_path() /
              ("bc_image_loader_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        WithOwnLog::TearDown();
    }
    fs::path writeFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        fs::path path = dir / relative;
        // An ofstream does not create folders, so those named in `relative` have to exist before
        // it opens the file.
        fs::create_directories(path.parent_path());
        // The stream is a temporary, destroyed at the end of this statement, so the data is
        // flushed and the file closed before a caller loads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Pixels are given in texture order, bottom row first, and pass through encodePng, so tests
    // that use this rely on the encoder as well as on the loader.
    fs::path writePng(const std::string& relative, const std::vector<Color32>& bottomRowFirst,
                      int w, int h, TextureFormat format = TextureFormat::RGBA32) {
        Texture t(w, h, format);
        t.setPixels(bottomRowFirst);
        return writeFile(relative, encodePng(t));
    }
    fs::path dir;
};

TEST_F(ImageLoaderTest, TheLongerSideIsScaledDownToTheLimit) {
    BC_NEEDS_CORPUS();
    struct Case {
        const char* file;
        int maxSize;
        int width, height;
    };
    // The shorter side follows in proportion, rounded: 3036 * 1080 / 4048 = 810, and 1200 * 1799 /
    // 1800 = 1199.3 gives 1199. The limit applies to the upright picture, and an image already
    // within it is not enlarged: 48x80 stays as it is under a limit of 1080.
    const Case cases[] = {
        {"exifr/large/IMG_20180725_163423.jpg", 1080, 1080, 810},  // 4048x3036 photo
        {"exif-orientation-examples/Portrait_1.jpg", 1080, 720, 1080},
        {"exif-orientation-examples/Landscape_6.jpg", 1080, 1080, 720},   // stored on its side
        {"exif-orientation-examples/Landscape_1.jpg", 1800, 1800, 1200},  // exactly at the limit
        {"exif-orientation-examples/Landscape_1.jpg", 1799, 1799, 1199},
        {"exif-orientation-examples/Landscape_1.jpg", 0, 1800, 1200},  // no limit
        {"exifr/orientation/f1t.jpg", 1080, 48, 80},                   // already small
        {"pngsuite/png/basn2c08.png", 16, 16, 16},
        {"pngsuite/png/basn6a08.png", 5, 5, 5},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Texture> t = loadImageFile(test::testdata(c.file), c.maxSize);
        ASSERT_TRUE(t) << c.file;
        EXPECT_EQ(t->width(), c.width) << c.file << " at " << c.maxSize;
        EXPECT_EQ(t->height(), c.height) << c.file << " at " << c.maxSize;
    }
}

TEST_F(ImageLoaderTest, AreaFilterAveragesWhatEachPixelCoversAndRespectsAlpha) {
    constexpr Color32 kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
    struct Case {
        const char* name;
        std::vector<Color32> pixels;
        int w, h, maxSize;
        std::vector<Color32> expected;
    };
    // In "columns" each output pixel covers two black and two white texels, 127.5 rounded to 128.
    // In "thirds" it covers one and a half: a black one and half of the white, so 255 * 0.5 / 1.5
    // = 85. In "alpha" the colours are weighted by alpha, which leaves pure red, while alpha
    // itself averages to 128. Heights shrink too but stay at least 1.
    const Case cases[] = {
        {"columns",
         {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite},
         4,
         2,
         2,
         {{128, 128, 128, 255}}},  // 2x1: both pixels grey
        {"thirds", {kBlack, kWhite, kBlack}, 3, 1, 2, {{85, 85, 85, 255}, {85, 85, 85, 255}}},
        // Averaging a transparent texel must not pull in its invisible colour.
        {"alpha", {{255, 0, 0, 255}, {0, 255, 0, 0}}, 2, 1, 1, {{255, 0, 0, 128}}},
    };
    for (const Case& c : cases) {
        fs::path file = writePng(std::string(c.name) + ".png", c.pixels, c.w, c.h);
        std::shared_ptr<Texture> t = loadImageFile(file, c.maxSize);
        ASSERT_TRUE(t) << c.name;
        std::vector<Color32> got = t->getPixels();
        // A single expected colour stands for each output pixel; a longer list is compared in
        // order, its length included.
        if (c.expected.size() == 1) {
            for (const Color32& p : got) EXPECT_EQ(p, c.expected[0]) << c.name;
        } else {
            EXPECT_EQ(got, c.expected) << c.name;
        }
    }
}

// 10x10 block averages of a full-size decode: an independent reference for the
// scaled decode (DCT scaling plus area filter) of the same file.
std::vector<Color32> blockAverage10(const Texture& full) {
    std::vector<Color32> pixels = full.getPixels();
    // Whole blocks only: columns and rows beyond a multiple of 10 are dropped. The 1800x1200
    // photos divide evenly into 180x120.
    int w = full.width() / 10, h = full.height() / 10;
    std::vector<Color32> out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 10; ++i) {
                    const Color32& p = pixels[std::size_t(y * 10 + j) * full.width() + x * 10 + i];
                    r += p.r, g += p.g, b += p.b;
                }
            // Adding 50 before dividing by the 100 samples rounds to nearest: a sum of 12750 gives
            // 128. Alpha is fixed at 255 because the sources are JPEGs. Rows keep the bottom-first
            // order of getPixels, so the result can go straight into setPixels.
            out[std::size_t(y) * w + x] =
                Color32{std::uint8_t((r + 50) / 100), std::uint8_t((g + 50) / 100),
                        std::uint8_t((b + 50) / 100), 255};
        }
    return out;
}

TEST_F(ImageLoaderTest, AScaledLoadMatchesABoxFilteredFullDecode) {
    BC_NEEDS_CORPUS();
    for (const char* file : {"exif-orientation-examples/Landscape_1.jpg",
                             "exif-orientation-examples/Landscape_6.jpg"}) {
        // A limit of 0 keeps the full 1800x1200, and 180 is a tenth of the longer side, so one
        // scaled pixel corresponds to one 10x10 block. The second file is stored on its side,
        // which also covers scaling combined with turning.
        std::shared_ptr<Texture> full = loadImageFile(test::testdata(file), 0);
        std::shared_ptr<Texture> scaled = loadImageFile(test::testdata(file), 180);
        ASSERT_TRUE(full && scaled) << file;
        Texture reference(180, 120, TextureFormat::RGB24);
        ASSERT_TRUE(reference.setPixels(blockAverage10(*full))) << file;
        // The 1/8 DCT decode and the area filter place their boxes differently from
        // 10x10 blocks, worth about 2.4 levels here; point sampling would be near 9.
        EXPECT_LT(test::meanDifference(*scaled, reference), 3.0) << file;
    }
}

// A copy of `t` mirrored left to right, to show the comparison tells orientations apart.
std::shared_ptr<Texture> mirrored(const Texture& t) {
    auto out = std::make_shared<Texture>(t.width(), t.height(), t.format());
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) out->setPixel(t.width() - 1 - x, y, *t.getPixel(x, y));
    return out;
}

TEST_F(ImageLoaderTest, PhotosComeOutUprightWhateverTheirExifOrientation) {
    BC_NEEDS_CORPUS();
    const fs::path examples = test::testdata("exif-orientation-examples");
    std::shared_ptr<Texture> landscape = loadImageFile(examples / "Landscape_1.jpg", 240);
    std::shared_ptr<Texture> portrait = loadImageFile(examples / "Portrait_1.jpg", 240);
    ASSERT_TRUE(landscape && portrait);
    // Measures how far apart a wrong orientation lies for this very photo. If the mirror image
    // scored low, the bound of 3.0 below would prove nothing.
    const double wrongWay = test::meanDifference(*landscape, *mirrored(*landscape));
    ASSERT_GT(wrongWay, 20.0);

    struct Case {
        std::string file;
        // Borrowed from `landscape` or `portrait`, which outlive the list of cases.
        const Texture* upright;
    };
    std::vector<Case> cases;
    // EXIF defines orientations 1 to 8; the file numbered 0 has to match the upright photo as
    // well.
    for (int n = 0; n <= 8; ++n)
        cases.push_back({"Landscape_" + std::to_string(n) + ".jpg", landscape.get()});
    cases.push_back({"Portrait_6.jpg", portrait.get()});
    for (const Case& c : cases) {
        std::shared_ptr<Texture> t = loadImageFile(examples / c.file, 240);
        ASSERT_TRUE(t) << c.file;
        ASSERT_EQ(t->width(), c.upright->width()) << c.file;
        ASSERT_EQ(t->height(), c.upright->height()) << c.file;
        // Upright copies differ by JPEG noise only (about 1 level); the mirror image by ~70.
        EXPECT_LT(test::meanDifference(*t, *c.upright), 3.0) << c.file;
    }
}

TEST_F(ImageLoaderTest, OptionsDecideMipmapsAndWhetherTheAppMayRead) {
    BC_NEEDS_CORPUS();
    const fs::path photo = test::testdata("exif-orientation-examples/Landscape_1.jpg");
    // A display-only texture: mipmaps are uploaded, but the app cannot read the pixels back.
    std::shared_ptr<Texture> displayOnly =
        loadImageFile(photo, 1080, {.mipmaps = true, .readable = false});
    ASSERT_TRUE(displayOnly);
    EXPECT_FALSE(displayOnly->isReadable());
    // Halving with rounding down gives 1080, 540, 270, 135, 67, 33, 16, 8, 4, 2, 1, which is 11
    // levels.
    EXPECT_EQ(displayOnly->uploadedLevelCount(), 11);  // 1080 down to 1
    EXPECT_EQ(displayOnly->name, "Landscape_1");
    // Asking for pixels here returns an empty list and writes the log line checked next, so the
    // two checks have to stay in this order.
    EXPECT_TRUE(displayOnly->getPixels().empty());
    EXPECT_TRUE(logged("is not readable"));

    std::shared_ptr<Texture> plain = loadImageFile(photo, 64, {.mipmaps = false, .readable = true});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->uploadedLevelCount(), 1);
    // 1200 * 64 / 1800 = 42.7 is rounded to 43 rows.
    EXPECT_EQ(plain->getPixels().size(), 64u * 43u);
}

TEST_F(ImageLoaderTest, UnloadableFilesGiveNothingAndALogLineNamingThem) {
    BC_NEEDS_CORPUS();
    // Plain text under a .jpg name: the extension alone must not get a file accepted.
    const fs::path textFile =
        writeFile("notes.jpg", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    const fs::path emptyFile = writeFile("empty.png", {});
    const fs::path cases[] = {
        dir / "missing.jpg",
        dir,  // a folder
        textFile,
        emptyFile,
        test::testdata("sharp/truncated.jpg"),
        test::testdata("sharp/truncated.png"),
        test::testdata("sharp/corrupt-header.jpg"),
        test::testdata("sharp/giant-image.jpg"),
    };
    for (const fs::path& path : cases) {
        log.clear();
        EXPECT_FALSE(loadImageFile(path, 1080)) << path;
        // Exactly one line, so a failure is neither silent nor reported twice, by the codec and
        // again by the loader. It also makes reading the first line below valid.
        ASSERT_EQ(log.size(), 1u) << path;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        // The line carries the full path, enough to find the file from the log alone.
        EXPECT_TRUE(logged(path.string())) << log.lines()[0].text;
    }
}

TEST_F(ImageLoaderTest, ResourcesArePngFirstThenJpgInsideTheAssetsFolder) {
    BC_NEEDS_CORPUS();
    const std::vector<Color32> red(4, Color32{255, 0, 0, 255});
    const std::vector<std::uint8_t> jpeg =
        test::readBytes(test::testdata("exifr/orientation/f1t.jpg"));
    // Name 3 exists as a 2x2 PNG and as a 48x80 JPEG, so the loaded width tells which one was
    // picked. Name 5 exists only as a JPEG and exercises the fallback.
    writePng("4_ImageEdit/Mascaras/3.png", red, 2, 2, TextureFormat::RGB24);
    writeFile("4_ImageEdit/Mascaras/3.jpg", jpeg);
    writeFile("4_ImageEdit/Mascaras/5.jpg", jpeg);

    std::shared_ptr<Texture> png = loadTextureResource(dir, "4_ImageEdit/Mascaras/3");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 2);
    // A resource keeps its whole name with folders, unlike loadImageFile, which names the texture
    // after the file without its extension.
    EXPECT_EQ(png->name, "4_ImageEdit/Mascaras/3");
    EXPECT_EQ(png->getPixels(), red);

    std::shared_ptr<Texture> jpg = loadTextureResource(dir, "4_ImageEdit/Mascaras/5");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width(), 48);

    struct Case {
        std::string name;
        const char* reason;
    };
    // This file really exists, one level above the folder that the refused cases use as root. Both
    // the ".." name and the absolute one lead to it, so their refusal has to come from the path
    // check and not from a missing file.
    writeFile("outside.png", encodePng(Texture(1, 1)));
    const Case refused[] = {
        {"4_ImageEdit/Mascaras/7", "not found"},
        {"4_ImageEdit/Mascaras", "not found"},
        {"", "not a path inside"},
        {"4_ImageEdit/../../outside", "not a path inside"},
        {(dir / "outside").string(), "not a path inside"},
    };
    for (const Case& c : refused) {
        log.clear();
        // The root here is the subfolder and not `dir`, which is what puts outside.png out of
        // bounds.
        EXPECT_FALSE(loadTextureResource(dir / "4_ImageEdit", c.name)) << c.name;
        EXPECT_TRUE(logged(c.reason)) << c.name;
    }
}

}  // namespace
}  // namespace bc
