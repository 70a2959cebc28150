/*
 * Decodes corpus files and images built in memory, encodes textures to PNG, and compares pixels,
 * formats, sizes and log lines. Expected pixels come from JSON references, from a round trip
 * through the encoder, or from another decode of the same picture. File rows run from the top and
 * texture rows from the bottom, so a comparison against file order has to flip y. Refusals show as
 * a null texture plus a line in the captured log. Loops over refused files clear that log before
 * each case, or a line left by one case could satisfy the next.
 */
#include "platform/image/ImageCodec.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ImageTestSupport.h"
#include "JpegFixture.h"
#include "PngFixture.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// The reference pixels: a flat JSON array of RGBA values, rows from the top.
std::vector<int> readJsonNumbers(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int> values;
    std::string s = text.str();
    // Collects runs of digits and skips all else, so brackets, commas and spaces need no parsing.
    // A minus sign or decimal point would be skipped too, which limits this to whole numbers from
    // zero up. A file that cannot be opened gives an empty list, which the caller's size check
    // catches.
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] >= '0' && s[i] <= '9') {
            std::size_t end = i;
            // stoi sets `end` to the count of characters it consumed, not to a position in `s`. In
            // "[12, 7]" the number at index 1 sets it to 2, and the scan goes on at the comma,
            // index 3.
            values.push_back(std::stoi(s.substr(i), &end));
            i += end;
        } else {
            ++i;
        }
    }
    return values;
}

// A copy of `t` turned by 180 degrees, to show the comparison tells orientations apart.
std::shared_ptr<Texture> turned180(const Texture& t) {
    std::vector<Color32> pixels = t.getPixels();
    // Reversing the whole row-by-row list flips rows and columns at once: in a 2x2 texture the
    // pixels 0 1 2 3 become 3 2 1 0. Width and height stay as they were.
    std::reverse(pixels.begin(), pixels.end());
    auto out = std::make_shared<Texture>(t.width(), t.height(), t.format());
    out->setPixels(pixels);
    return out;
}

// Adds nothing to its base, whose `log` and `logged` the tests use to read what the codec
// reported.
class ImageCodecTest : public test::WithOwnLog {};

TEST_F(ImageCodecTest, EveryValidPngSuiteImageDecodesToItsReferencePixels) {
    BC_NEEDS_CORPUS();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(test::testdata("pngsuite/png"))) {
        const std::string name = entry.path().stem().string();
        if (name[0] == 'x') continue;  // the corrupt ones, below
        SCOPED_TRACE(name);
        std::shared_ptr<Texture> t =
            decodeImage(test::readBytes(entry.path()), {false, true}, name);
        ASSERT_TRUE(t) << log.lines().back().text;
        // Most 16-bit files carry a reference scaled to 8 bits beside the 16-bit one;
        // the others are scaled here.
        fs::path json = test::testdata("pngsuite/json/" + name + "_to8.json");
        // A "_to8" reference is used as it is. Without one the plain reference is read, and its
        // values need scaling only if the file name ends in the bit depth 16.
        bool sixteenBit = false;
        if (!fs::exists(json)) {
            json = test::testdata("pngsuite/json/" + name + ".json");
            sixteenBit = name.ends_with("16");
        }
        std::vector<int> expected = readJsonNumbers(json);
        // Has to hold before the loops below index four values per pixel. A missing reference or a
        // wrong decoded size stops here.
        ASSERT_EQ(expected.size(), std::size_t(t->width()) * t->height() * 4);
        // Scales to 8 bits with rounding to nearest: 65535 gives 255, 32768 gives 128 and 32767
        // gives 127. The largest intermediate, 65535 * 255 + 32767, still fits an int.
        if (sixteenBit)
            for (int& v : expected) v = (v * 255 + 32767) / 65535;

        std::vector<Color32> pixels = t->getPixels();
        int worst = 0, worstAt = -1;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                // Row y of the reference is row height - 1 - y of the texture: in a 32-row image
                // the first reference row is compared with texture row 31.
                const Color32& p = pixels[std::size_t(t->height() - 1 - y) * t->width() + x];
                const int* e = &expected[(std::size_t(y) * t->width() + x) * 4];
                // A pixel's error is its largest channel difference, so one wrong channel is not
                // hidden by three good ones.
                int d = std::max({std::abs(p.r - e[0]), std::abs(p.g - e[1]), std::abs(p.b - e[2]),
                                  std::abs(p.a - e[3])});
                if (d > worst) worst = d, worstAt = y * t->width() + x;
            }
        // One level of difference passes, which is as much as two ways of rounding 16 bits to 8
        // can differ by. An exact match leaves the position at -1.
        EXPECT_LE(worst, 1) << "worst pixel (from the top-left) " << worstAt;
        ++checked;
    }
    // Without a minimum count, an empty folder would pass with nothing compared.
    EXPECT_GT(checked, 150) << "the PngSuite files were not found";
}

TEST_F(ImageCodecTest, EveryCorruptPngSuiteImageIsRefusedWithALogLine) {
    BC_NEEDS_CORPUS();
    int refused = 0;
    for (const auto& entry : fs::directory_iterator(test::testdata("pngsuite/png"))) {
        const std::string name = entry.path().stem().string();
        if (name[0] != 'x') continue;
        log.clear();
        EXPECT_FALSE(decodeImage(test::readBytes(entry.path()), {}, name)) << name;
        EXPECT_TRUE(logged("Image decode failed (" + name + ")")) << name;
        ++refused;
    }
    // An exact count, so a missing corrupt file fails the test, and so does an added one until the
    // number is changed.
    EXPECT_EQ(refused, 14);
}

TEST_F(ImageCodecTest, FormatFollowsWhetherTheImageHasAlpha) {
    BC_NEEDS_CORPUS();
    struct Case {
        const char* file;
        TextureFormat format;
    };
    // Neither colour nor bit depth decides the format: 16-bit grey gives RGB24, while 16-bit grey
    // with alpha gives RGBA32.
    const Case cases[] = {
        {"pngsuite/png/basn2c08.png", TextureFormat::RGB24},
        {"pngsuite/png/basn0g16.png", TextureFormat::RGB24},
        {"pngsuite/png/basn6a08.png", TextureFormat::RGBA32},
        {"pngsuite/png/basn4a16.png", TextureFormat::RGBA32},
        {"pngsuite/png/tbbn3p08.png", TextureFormat::RGBA32},  // palette with tRNS
        {"exifr/orientation/f1t.jpg", TextureFormat::RGB24},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Texture> t = decodeImage(test::readBytes(test::testdata(c.file)));
        ASSERT_TRUE(t) << c.file;
        EXPECT_EQ(t->format(), c.format) << c.file;
    }
}

TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixelAndTheTopRowFirst) {
    BC_NEEDS_CORPUS();
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        // Unequal sides make swapped dimensions show up.
        Texture t(7, 5, format);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                t.setPixel(x, y,
                           Color32{std::uint8_t(x * 40), std::uint8_t(y * 60), std::uint8_t(x * y),
                                   std::uint8_t(x == 0 ? 0 : 255 - y * 30)});
        std::vector<std::uint8_t> png = encodePng(t);
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, and this guards the index
        // below. IHDR data starts at byte 16 with 4 bytes of width, 4 of height and 1 of bit
        // depth, which puts the colour type at byte 25: 6 is RGBA, 2 is RGB.
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png[25], format == TextureFormat::RGBA32 ? 6 : 2) << "IHDR colour type";

        std::shared_ptr<Texture> back = decodeImage(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width(), 7);
        EXPECT_EQ(back->height(), 5);
        EXPECT_EQ(back->format(), format);
        // Compares with what the source texture returns, not with the colours written above, so
        // the RGB24 pass is held only to what that format stores.
        EXPECT_EQ(back->getPixels(), t.getPixels());
    }
    // A decoded PngSuite image (checked against its reference above) encodes and
    // decodes to itself, which pins the encoder's row order to the file's.
    std::shared_ptr<Texture> suite =
        decodeImage(test::readBytes(test::testdata("pngsuite/png/basn6a08.png")));
    ASSERT_TRUE(suite);
    std::vector<std::uint8_t> png = encodePng(*suite);
    std::shared_ptr<Texture> again = decodeImage(png);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getPixels(), suite->getPixels());
}

// The encoder reports this failure by an empty result and a log line, so callers have to test for
// empty.
TEST_F(ImageCodecTest, EncodingATextureTheAppCannotReadIsLoggedAndEmpty) {
    Texture t(4, 4, TextureFormat::RGBA32, false, false);
    t.apply();
    EXPECT_TRUE(encodePng(t).empty());
    EXPECT_TRUE(logged("is not readable"));
}

TEST_F(ImageCodecTest, DecodingIntoATextureSetsItsSizeAndKeepsItsFlags) {
    BC_NEEDS_CORPUS();
    Texture t(4, 4, TextureFormat::RGBA32, false, true);
    // The name has to survive the decode, and it also serves as the label in the failure line
    // checked below.
    t.name = "photo";
    ASSERT_TRUE(decodeImageInto(test::readBytes(test::testdata("exifr/orientation/f1t.jpg")), t));
    EXPECT_EQ(t.width(), 48);
    EXPECT_EQ(t.height(), 80);
    EXPECT_EQ(t.format(), TextureFormat::RGB24);
    EXPECT_EQ(t.uploadedLevelCount(), 1);
    EXPECT_TRUE(t.isReadable());

    // Taken before the failing decode, to prove that a refusal leaves the size and pixels of the
    // earlier photo in place.
    std::vector<Color32> before = t.getPixels();
    EXPECT_FALSE(decodeImageInto(test::readBytes(test::testdata("sharp/truncated.png")), t));
    EXPECT_TRUE(logged("Image decode failed (photo)"));
    EXPECT_EQ(t.width(), 48);
    EXPECT_EQ(t.getPixels(), before);
}

TEST_F(ImageCodecTest, DamagedOrForeignBytesGiveNoTextureAndALogLine) {
    BC_NEEDS_CORPUS();
    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> pngHeadOnly =
        test::readBytes(test::testdata("pngsuite/png/basn2c08.png"));
    // 40 bytes keep the signature and the whole IHDR (33 bytes) plus 7 bytes of the next chunk, so
    // the size can be read but no picture data follows.
    pngHeadOnly.resize(40);
    std::vector<std::uint8_t> jpegHeadOnly =
        test::readBytes(test::testdata("exifr/orientation/f1t.jpg"));
    jpegHeadOnly.resize(300);
    const Case cases[] = {
        // A truncated JPEG would decode with a grey lower part; that is refused, not shown.
        {"truncated.jpg", test::readBytes(test::testdata("sharp/truncated.jpg")), "JPEG"},
        {"truncated.png", test::readBytes(test::testdata("sharp/truncated.png")), "PNG"},
        {"corrupt-header.jpg", test::readBytes(test::testdata("sharp/corrupt-header.jpg")), "JPEG"},
        {"png head", pngHeadOnly, "PNG"},
        {"jpeg head", jpegHeadOnly, "JPEG"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
        {"empty", {}, "no data"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_FALSE(decodeImage(c.bytes, {}, c.label)) << c.label;
        // The reason has to come right after the label, which ties each kind of damage to its own
        // message. The size test in the output matters because back() on an empty log is
        // undefined.
        EXPECT_TRUE(logged("Image decode failed (" + c.label + "): " + c.reason))
            << c.label << ": " << (log.size() ? log.lines().back().text : "(no line)");
    }
}

TEST_F(ImageCodecTest, ImagesBeyondThePixelLimitAreRefusedByTheirDeclaredSize) {
    BC_NEEDS_CORPUS();
    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
    };
    // The first two declare 280 million pixels. The wide and tall ones declare only 40000, so they
    // are refused for the length of one side and not for their area.
    const Case cases[] = {
        {"giant-image.jpg",
         test::readBytes(test::testdata("sharp/giant-image.jpg"))},  // 20000x14000
        {"giant png", test::pngClaiming(20000, 14000)},
        {"wide png", test::pngClaiming(40000, 1)},
        {"tall png", test::pngClaiming(1, 40000)},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_FALSE(decodeImageScaled(c.bytes, 1080, {}, c.label)) << c.label;
        EXPECT_TRUE(logged("Image decode failed (" + c.label + ")")) << c.label;
    }
    // The loop has already logged a refusal of these same bytes through decodeImageScaled.
    // Clearing makes sure that the line checked next comes from decodeImage.
    log.clear();
    decodeImage(cases[0].bytes, {}, "giant");
    EXPECT_TRUE(logged("20000x14000 pixels is beyond the limit"));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer reserves terabytes of address space, so an address-space limit
// means nothing there; its allocator calls a hook on every allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*));
std::atomic<std::size_t> largestAllocation{0};
// Runs inside the allocator, so it must not allocate: that would call the hook again. A failed
// exchange reloads `seen`, and the loop ends once this size is stored or another thread has stored
// one at least as large. The recorded value therefore only grows between resets.
void recordAllocation(const volatile void*, std::size_t size) {
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
// Frees are ignored because the test asks for the largest single request, not for memory in use.
void ignoreFree(const volatile void*) {}

TEST_F(ImageCodecTest, TheGiantJpegIsRefusedBeforeAnyLargeAllocation) {
    BC_NEEDS_CORPUS();
    std::vector<std::uint8_t> giant = test::readBytes(test::testdata("sharp/giant-image.jpg"));
    ASSERT_FALSE(giant.empty());
    // Static, so that repeating the test in one process does not install the hooks a second time.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(recordAllocation, ignoreFree) != 0;
    ASSERT_TRUE(installed);
    // Reset after the file is read, or loading it and the work of earlier tests would count
    // against the decoder.
    largestAllocation = 0;
    EXPECT_FALSE(decodeImage(giant, {}, "giant"));
    EXPECT_TRUE(logged("is beyond the limit"));
    EXPECT_LT(largestAllocation.load(), std::size_t{4} << 20) << "decoded, the image takes 1.1 GB";
}
#else
std::uint64_t addressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

TEST_F(ImageCodecTest, TheGiantJpegIsRefusedBeforeAnyLargeAllocation) {
    BC_NEEDS_CORPUS();
    std::vector<std::uint8_t> giant = test::readBytes(test::testdata("sharp/giant-image.jpg"));
    ASSERT_FALSE(giant.empty());
    // In a child with 64 MB of address space to spare, the 1.1 GB the image would
    // take cannot be had: the refusal must come from the size check, not from a
    // failed allocation.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit limit{};
        // Lowering the hard limit cannot be undone by an ordinary process, so it is done only in
        // the child. The file was read before the fork and is already part of the measured size;
        // the 64 MB come on top.
        limit.rlim_cur = limit.rlim_max = addressSpaceBytes() + (64u << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
        // 280 MB is well over the spare 64 MB, so this has to fail if the limit works. The
        // volatile pointer keeps the compiler from dropping an allocation that nobody uses.
        void* volatile probe = std::malloc(std::size_t{280} << 20);
        if (probe) _exit(11);  // the limit does not hold; the test would prove nothing
        // The child's log is a copy the parent cannot see, so the child checks it and passes the
        // verdict on as an exit code. _exit skips the exit handlers and stream flushing inherited
        // from the test runner.
        bool refused = !decodeImage(giant, {}, "giant") && log.contains("is beyond the limit");
        _exit(refused ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no valid exit code and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: setrlimit failed, 11: limit ineffective, 12: not refused by size";
}
#endif

TEST_F(ImageCodecTest, SmallExifTestImagesComeOutUpright) {
    BC_NEEDS_CORPUS();
    std::shared_ptr<Texture> upright =
        decodeImage(test::readBytes(test::testdata("exifr/orientation/f1t.jpg")));
    ASSERT_TRUE(upright);
    // Calibrates the comparison: a wrong orientation scores above 50, so the bound of 1.0 below
    // really tells upright from turned.
    ASSERT_GT(test::meanDifference(*upright, *turned180(*upright)), 50.0);
    // Orientations 5 to 8 store the picture on its side, so the size checks fail for them unless
    // width and height are swapped.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        std::string file = "exifr/orientation/f" + std::to_string(orientation) + "t.jpg";
        std::shared_ptr<Texture> t = decodeImage(test::readBytes(test::testdata(file)));
        ASSERT_TRUE(t) << file;
        ASSERT_EQ(t->width(), upright->width()) << file;
        ASSERT_EQ(t->height(), upright->height()) << file;
        EXPECT_LT(test::meanDifference(*t, *upright), 1.0) << file;
    }
}

TEST_F(ImageCodecTest, CmykJpegsComeOutInRgb) {
    // Inverted (Adobe) ink values: red is no cyan, full magenta and yellow, no black.
    const std::uint8_t quadrants[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    // Each colour is ink times black over 255: full cyan value with black 128 gives 255 * 128 /
    // 255 = 128, the grey of the last quadrant.
    const Color32 expected[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 255}};
    std::vector<std::uint8_t> cmyk(std::size_t(32) * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            std::memcpy(&cmyk[(std::size_t(y) * 32 + x) * 4], quadrants[(y / 16) * 2 + x / 16], 4);
    std::shared_ptr<Texture> t = decodeImage(test::encodeJpeg(cmyk, 32, 32, 4, JCS_CMYK, false));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->format(), TextureFormat::RGB24);
    // Quadrant centres, rows from the top in the file, from the bottom in the texture.
    const int centres[4][2] = {{8, 23}, {23, 23}, {8, 8}, {23, 8}};
    // Texture row 23 is file row 31 - 23 = 8, so the first centre lies in the top-left quadrant.
    // Sampling far from the edges avoids colour bleeding between quadrants, and the tolerance of 3
    // allows for JPEG loss.
    for (int q = 0; q < 4; ++q) {
        Color32 p = *t->getPixel(centres[q][0], centres[q][1]);
        EXPECT_NEAR(p.r, expected[q].r, 3) << q;
        EXPECT_NEAR(p.g, expected[q].g, 3) << q;
        EXPECT_NEAR(p.b, expected[q].b, 3) << q;
    }
}

TEST_F(ImageCodecTest, AProgressiveJpegWithEndlessScansIsRefused) {
    std::vector<std::uint8_t> gray(std::size_t(64) * 64);
    // A varied pattern, so that the AC scan has coefficients to carry.
    for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<std::uint8_t>(i * 7);
    // The DC, then every AC coefficient in one first scan: repeating that scan
    // decodes the same picture again.
    const std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    const std::vector<std::uint8_t> progressive =
        test::encodeJpeg(gray, 64, 64, 1, JCS_GRAYSCALE, true, &scans);
    // A few repeated scans are odd but harmless; hundreds are a denial of service.
    EXPECT_TRUE(decodeImage(test::withRepeatedLastScan(progressive, 20)));
    // 600 repeats are past the limit of 500 named in the log line, while the 20 above stay far
    // below it.
    EXPECT_FALSE(decodeImage(test::withRepeatedLastScan(progressive, 600), {}, "scans"));
    EXPECT_TRUE(logged("Image decode failed (scans): JPEG: more than 500 progressive scans"));
}

}  // namespace
}  // namespace bc
