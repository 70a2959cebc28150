#pragma once
// Small JPEGs made in the test with libjpeg, for inputs no test file covers:
// CMYK colour and progressive files with very many scans.

#include <cstdio>

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bc::test {

// A width x height JPEG of `components` bytes a pixel from `pixels` (rows from
// the top). CMYK input is written as Adobe applications store it (inverted).
// `scans`, when given, is the progressive scan script to write.
inline std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& pixels, int width,
                                            int height, int components, J_COLOR_SPACE space,
                                            bool progressive,
                                            const std::vector<jpeg_scan_info>* scans = nullptr) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    if (scans) {
        cinfo.scan_info = scans->data();
        cinfo.num_scans = static_cast<int>(scans->size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(&pixels[std::size_t(cinfo.next_scanline) * width * components]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// `jpeg` with its last scan (the SOS segment up to the end marker) repeated
// `extra` more times: each repeat is one more scan for a decoder to run (and a
// sound one only when that scan sets its coefficients rather than refines them).
inline std::vector<std::uint8_t> withRepeatedLastScan(const std::vector<std::uint8_t>& jpeg,
                                                      int extra) {
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) lastScan = i;
    const std::size_t end = jpeg.size() - 2;  // the EOI marker
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    for (int n = 0; n < extra; ++n)
        out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan),
                   jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

}  // namespace bc::test
