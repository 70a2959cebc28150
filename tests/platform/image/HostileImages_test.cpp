// Files made to hurt the decoder: data that runs out, entropy data that is not
// a picture, and small files that declare a large frame or a large chunk. Each
// is refused with the codec's usual log line; those that are small are
// refused at the cost of a small file, measured as the peak of heap memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "JpegFixture.h"
#include "PeakHeap.h"
#include "PngFixture.h"
#include "platform/image/ImageCodec.h"

namespace bc {
namespace {

// What a refused small file may cost: the decoder's own state, never a frame.
constexpr std::size_t kFewMegabytes = std::size_t{4} << 20;

class HostileImagesTest : public test::WithOwnLog {
  protected:
    // Decodes as a texture at full size and as the photo loader does (longer
    // side 1080), expecting a refusal each time; returns the larger peak.
    std::size_t expectRefused(const std::vector<std::uint8_t>& bytes, const std::string& label) {
        std::size_t most = 0;
        for (int maxSize : {0, 1080}) {
            log.clear();
            bool decoded = true;
            std::size_t peak = test::peakHeapDuring(
                [&] { decoded = decodeImageScaled(bytes, maxSize, {}, label) != nullptr; });
            EXPECT_FALSE(decoded) << label << " at " << maxSize;
            EXPECT_TRUE(logged("Image decode failed (" + label + ")")) << label;
            std::cout << "  peak heap of refused " << label << " (" << bytes.size()
                      << " bytes, longer side " << maxSize << "): " << peak / 1024 << " KiB\n";
            most = std::max(most, peak);
        }
        return most;
    }
};

// A photo-like picture: smooth gradients with some texture.
std::vector<std::uint8_t> photoPixels(int width, int height) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
        }
    return rgb;
}

// Where the entropy data of the file's last scan begins (after its SOS segment).
std::size_t lastScanData(const std::vector<std::uint8_t>& jpeg) {
    std::size_t sos = 0;
    for (std::size_t i = 0; i + 3 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) sos = i;
    return sos + 2 + (std::size_t{jpeg[sos + 2]} << 8 | jpeg[sos + 3]);
}

// `jpeg` with the entropy data of its last scan cut after `keep` of it, then
// an end-of-image marker: what a copy that stopped midway and was closed looks like.
std::vector<std::uint8_t> cutLastScan(const std::vector<std::uint8_t>& jpeg, double keep) {
    const std::size_t begin = lastScanData(jpeg);
    const std::size_t end = jpeg.size() - 2;
    std::vector<std::uint8_t> out(
        jpeg.begin(),
        jpeg.begin() + static_cast<std::ptrdiff_t>(begin + std::size_t((end - begin) * keep)));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// `jpeg` with the frame header's size set to width x height, nothing else changed.
std::vector<std::uint8_t> declaring(std::vector<std::uint8_t> jpeg, int width, int height) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

TEST_F(HostileImagesTest, AJpegWhoseDataRunsOutIsRefusedWhicheverWarningSaysSo) {
    const std::vector<std::uint8_t> pixels = photoPixels(864, 1080);
    const std::vector<std::uint8_t> baseline =
        test::encodeJpeg(pixels, 864, 1080, 3, JCS_RGB, false);
    const std::vector<std::uint8_t> progressive =
        test::encodeJpeg(pixels, 864, 1080, 3, JCS_RGB, true);
    ASSERT_TRUE(decodeImage(baseline));
    ASSERT_TRUE(decodeImage(progressive));

    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        // The data stops at an end-of-image marker ("premature end of data segment").
        {"half a photo, then its end", cutLastScan(baseline, 0.5)},
        {"a progressive photo's last scan cut", cutLastScan(progressive, 0.3)},
        // The file itself ends ("premature end of JPEG file").
        {"half a photo, cut",
         std::vector<std::uint8_t>(baseline.begin(), baseline.begin() + baseline.size() / 2)},
    };
    for (const Case& c : cases) expectRefused(c.bytes, c.label);
}

TEST_F(HostileImagesTest, EntropyDataThatIsNoPictureIsRefused) {
    std::vector<std::uint8_t> jpeg =
        test::encodeJpeg(photoPixels(256, 256), 256, 256, 3, JCS_RGB, false);
    // The scan's data replaced by bits no Huffman table decodes: all ones (each
    // 0xFF byte stuffed with a 0x00, as inside entropy data).
    for (std::size_t i = lastScanData(jpeg); i + 3 < jpeg.size(); i += 2) {
        jpeg[i] = 0xFF;
        jpeg[i + 1] = 0x00;
    }
    expectRefused(jpeg, "not a picture");
    EXPECT_TRUE(logged("Corrupt JPEG data"));
}

TEST_F(HostileImagesTest, ASmallJpegDeclaringALargeFrameIsRefusedBeforeItIsAllocated) {
    const std::vector<std::uint8_t> pixels = photoPixels(16, 16);
    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"progressive 10000x10000",
         declaring(test::encodeJpeg(pixels, 16, 16, 3, JCS_RGB, true), 10000, 10000)},
        {"baseline 10000x10000",
         declaring(test::encodeJpeg(pixels, 16, 16, 3, JCS_RGB, false), 10000, 10000)},
        {"baseline 30000x3000",
         declaring(test::encodeJpeg(pixels, 16, 16, 3, JCS_RGB, false), 30000, 3000)},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.bytes.size(), 1024u) << c.label;
        EXPECT_LT(expectRefused(c.bytes, c.label), kFewMegabytes) << c.label;
        EXPECT_TRUE(logged("cannot hold a frame")) << c.label;
    }
}

TEST_F(HostileImagesTest, ASmallPngDeclaringAHugeChunkOrFrameIsRefusedCheaply) {
    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // 57 bytes: the header, then a chunk that declares a gigabyte and has 16 bytes.
    for (const char* type :
         {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "eXIf", "iCCP", "prVt"}) {
        std::vector<std::uint8_t> png = test::pngHeader(1, 1);
        test::appendBigEndian32(png, 1u << 30);
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), 16, 'x');
        ASSERT_EQ(png.size(), 57u);
        cases.push_back({std::string("1 GB ") + type, png});
    }
    cases.push_back({"10000x10000 frame", test::pngClaiming(10000, 10000)});
    for (const Case& c : cases)
        EXPECT_LT(expectRefused(c.bytes, c.label), kFewMegabytes) << c.label;
}

}  // namespace
}  // namespace bc
