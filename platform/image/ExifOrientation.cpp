// EXIF orientation: reading the tag with libexif and turning pixels upright.

#include <libexif/exif-data.h>

#include <algorithm>
#include <utility>

#include "platform/image/DecodedImage.h"

namespace bc::image_detail {

int exifOrientation(std::span<const std::uint8_t> app1) {
    ExifData* data = exif_data_new();
    if (!data) return 1;
    // Read the block as it is: with its FOLLOW_SPECIFICATION option on, libexif would
    // add and rewrite entries on load.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, app1.data(), static_cast<unsigned int>(app1.size()));
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2)
            orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
    }
    exif_data_unref(data);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

void orientedSize(int width, int height, int orientation, int& outWidth, int& outHeight) {
    bool swaps = orientation >= 5 && orientation <= 8;
    outWidth = swaps ? height : width;
    outHeight = swaps ? width : height;
}

std::vector<Color32> orientToTextureRows(std::vector<Color32> pixels, int width, int height,
                                         int orientation) {
    if (orientation < 2 || orientation > 8) {
        // Upright already: only the rows turn over, in place.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(top + 1) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * width);
        return pixels;
    }
    int outWidth = 0, outHeight = 0;
    orientedSize(width, height, orientation, outWidth, outHeight);
    std::vector<Color32> out(pixels.size());
    const Color32* src = pixels.data();
    auto at = [&](int sx, int sy) { return src[static_cast<std::size_t>(sy) * width + sx]; };
    // (dx, dy) is the displayed pixel counted from the top-left; texture rows
    // count from the bottom, so displayed row dy lands on texture row outHeight-1-dy.
    for (int dy = 0; dy < outHeight; ++dy) {
        Color32* row = &out[static_cast<std::size_t>(outHeight - 1 - dy) * outWidth];
        for (int dx = 0; dx < outWidth; ++dx) {
            switch (orientation) {
                case 2:
                    row[dx] = at(width - 1 - dx, dy);
                    break;  // mirrored
                case 3:
                    row[dx] = at(width - 1 - dx, height - 1 - dy);
                    break;  // turned 180
                case 4:
                    row[dx] = at(dx, height - 1 - dy);
                    break;  // flipped
                case 5:
                    row[dx] = at(dy, dx);
                    break;  // transposed
                case 6:
                    row[dx] = at(dy, height - 1 - dx);
                    break;  // needs 90 clockwise
                case 7:
                    row[dx] = at(width - 1 - dy, height - 1 - dx);
                    break;  // transversed
                case 8:
                    row[dx] = at(width - 1 - dy, dx);
                    break;  // needs 90 anticlockwise
            }
        }
    }
    return out;
}

}  // namespace bc::image_detail
