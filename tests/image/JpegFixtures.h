#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "base/IntTypes.h"

// Small JPEG files made by libjpeg in the test itself, at the highest quality, without
// subsampling and (unless asked) in RGB, so that flat 8 x 8 blocks decode exactly.
struct JpegShape {
    int width = 8;
    int height = 8;
    int components = 3; // 1 grey, 3 RGB, 4 CMYK
    bool progressive = false;
    bool ycc = false; // store luminance and chrominance (lossy for pure colours) instead of RGB
};

// samples: height rows of width pixels of `components` bytes, top row first.
inline std::vector<u8> MakeJpeg(const JpegShape& shape, const std::vector<u8>& samples) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = shape.width;
    cinfo.image_height = shape.height;
    cinfo.input_components = shape.components;
    cinfo.in_color_space =
        shape.components == 1 ? JCS_GRAYSCALE : (shape.components == 4 ? JCS_CMYK : JCS_RGB);
    jpeg_set_defaults(&cinfo);
    if (shape.components == 3 && !shape.ycc) {
        jpeg_set_colorspace(&cinfo, JCS_RGB);
    }
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    if (shape.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(shape.width) * shape.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<u8*>(samples.data()) + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<u8> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A flat picture of one colour (components bytes).
inline std::vector<u8> FlatJpeg(const JpegShape& shape, const std::vector<u8>& colour) {
    std::vector<u8> samples;
    for (int i = 0; i < shape.width * shape.height; ++i) {
        samples.insert(samples.end(), colour.begin(), colour.end());
    }
    return MakeJpeg(shape, samples);
}

// Marker segments of a JPEG file, for damaging files on purpose.
struct JpegSegment {
    u8 marker;
    std::size_t begin, end; // the marker's 0xFF up to the next marker (scan data included)
};

inline std::vector<JpegSegment> JpegSegments(const std::vector<u8>& bytes) {
    std::vector<JpegSegment> segments;
    std::size_t pos = 2; // after SOI
    while (pos + 3 < bytes.size() && bytes[pos] == 0xFF && bytes[pos + 1] != 0xD9) {
        const u8 marker = bytes[pos + 1];
        std::size_t end = pos + 2 + (bytes[pos + 2] << 8 | bytes[pos + 3]);
        if (marker == 0xDA) {
            while (end + 1 < bytes.size() && !(bytes[end] == 0xFF && bytes[end + 1] != 0 &&
                                               (bytes[end + 1] < 0xD0 || bytes[end + 1] > 0xD7))) {
                ++end;
            }
        }
        segments.push_back({marker, pos, end});
        pos = end;
    }
    return segments;
}

// The file with its frame header claiming another size.
inline std::vector<u8> WithSize(std::vector<u8> bytes, u16 width, u16 height) {
    for (const JpegSegment& s : JpegSegments(bytes)) {
        if (s.marker == 0xC0 || s.marker == 0xC2) {
            bytes[s.begin + 5] = static_cast<u8>(height >> 8);
            bytes[s.begin + 6] = static_cast<u8>(height);
            bytes[s.begin + 7] = static_cast<u8>(width >> 8);
            bytes[s.begin + 8] = static_cast<u8>(width);
        }
    }
    return bytes;
}

// The file with its last scan repeated `copies` more times before the end marker.
inline std::vector<u8> WithRepeatedLastScan(const std::vector<u8>& bytes, int copies) {
    const std::vector<JpegSegment> segments = JpegSegments(bytes);
    const JpegSegment& last = segments.back();
    std::vector<u8> out(bytes.begin(), bytes.begin() + last.end);
    for (int i = 0; i < copies; ++i) {
        out.insert(out.end(), bytes.begin() + last.begin, bytes.begin() + last.end);
    }
    out.insert(out.end(), bytes.begin() + last.end, bytes.end());
    return out;
}
