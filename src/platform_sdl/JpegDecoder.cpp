#include "platform/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the message codes.
#include <jerror.h>

#include "base/RegularFile.h"

// libjpeg reports fatal errors by calling error_exit, whose default prints and calls
// exit(). Ours jumps back into the call that started the work, which then reports the
// failure; the decompressor stays valid for jpeg_destroy_decompress.
//
// Damaged data is only a warning to libjpeg: a file cut short or a broken scan goes on
// decoding with grey or smeared blocks in place of what is missing. A picture made up
// is not the file's picture, so those warnings fail the read in the same way.

struct JpegDecoderState {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
    std::FILE* ownedFile = nullptr; // opened here from inputFile, closed on free
    bool haveSource = false;
    bool haveHeader = false;
    bool decoded = false;
};

namespace {

constexpr long kMaxLibraryMemory = 128L * 1024 * 1024;

JpegDecoderState* StateOf(j_common_ptr cinfo) {
    return static_cast<JpegDecoderState*>(cinfo->client_data);
}

[[noreturn]] void EscapeOnError(j_common_ptr cinfo) {
    std::longjmp(StateOf(cinfo)->escape, 1);
}

void StayQuiet(j_common_ptr) {}

// The warnings that mean the picture's own data is missing or damaged. Others (an
// unknown JFIF revision or Adobe transform, a bad ICC profile, which is not read)
// leave the pixels as the file has them.
bool IsDamageWarning(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:          // premature end of file
    case JWRN_HIT_MARKER:        // premature end of a data segment
    case JWRN_EXTRANEOUS_DATA:   // bytes between a segment and the next marker
    case JWRN_HUFF_BAD_CODE:     // a code no table holds
    case JWRN_ARITH_BAD_CODE:    // the same for arithmetic coding
    case JWRN_MUST_RESYNC:       // a restart marker out of sequence
    case JWRN_BOGUS_PROGRESSION: // progressive scans that contradict each other
        return true;
    default:
        return false;
    }
}

// Trace messages (level 0 and up) are dropped; damage is fatal.
void EscapeOnDamage(j_common_ptr cinfo, int level) {
    if (level < 0 && IsDamageWarning(cinfo->err->msg_code)) {
        std::longjmp(StateOf(cinfo)->escape, 1);
    }
}

void LimitScans(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number > kJpegMaxScans) {
        std::longjmp(StateOf(common)->escape, 1);
    }
}

// The colour space the decoder is asked for, or JCS_UNKNOWN when the request cannot be
// met without writing more or fewer bytes per pixel than the buffer was made for.
J_COLOR_SPACE OutputSpace(const JpegProperties* props, const jpeg_decompress_struct& cinfo) {
    const int components = cinfo.num_components;
    switch (props->inputColor) {
    case kJpegColorGray:
        if (components != 1) {
            return JCS_UNKNOWN;
        }
        break;
    case kJpegColorYcc:
        if (components != 3) {
            return JCS_UNKNOWN;
        }
        break;
    case kJpegColorOther:
        if (props->outputColor == kJpegColorOther && props->outputChannels == components) {
            return cinfo.jpeg_color_space;
        }
        return JCS_UNKNOWN;
    default:
        return JCS_UNKNOWN;
    }
    if (props->outputColor == kJpegColorBgr && props->outputChannels == 3) {
        return JCS_EXT_BGR;
    }
    return JCS_UNKNOWN;
}

// The parts of a read that may end in a jump back: no objects with destructors here.
int ReadParameters(JpegProperties* props, JpegDecoderState* s) {
    if (!s->haveSource) {
        std::FILE* file = props->inputStream;
        if (file == nullptr) {
            if (props->inputFile == nullptr) {
                return 1;
            }
            s->ownedFile = OpenRegularFile(props->inputFile);
            file = s->ownedFile;
            if (file == nullptr) {
                return 1;
            }
        }
        jpeg_stdio_src(&s->cinfo, file);
        s->haveSource = true;
    }
    if (!s->haveHeader) {
        if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) {
            return 1;
        }
        s->haveHeader = true;
    }
    props->imageWidth = s->cinfo.image_width;
    props->imageHeight = s->cinfo.image_height;
    props->imageChannels = s->cinfo.num_components;
    return 0;
}

int ReadWholeImage(JpegProperties* props, JpegDecoderState* s) {
    if (s->decoded || ReadParameters(props, s) != 0) {
        return 1;
    }
    jpeg_decompress_struct& cinfo = s->cinfo;
    const J_COLOR_SPACE space = OutputSpace(props, cinfo);
    if (space == JCS_UNKNOWN || props->outputBuffer == nullptr ||
        props->outputWidth != cinfo.image_width || props->outputHeight != cinfo.image_height) {
        return 1;
    }
    cinfo.out_color_space = space;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.progress = &s->progress;
    s->decoded = true;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != props->outputWidth || cinfo.output_height != props->outputHeight ||
        cinfo.output_components != props->outputChannels) {
        return 1;
    }
    const std::size_t stride = static_cast<std::size_t>(props->outputWidth) * props->outputChannels;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = props->outputBuffer + cinfo.output_scanline * stride;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            return 1; // a stream that stalls would otherwise loop here for ever
        }
    }
    jpeg_finish_decompress(&cinfo);
    return 0;
}

} // namespace

int JpegDecoderInit(JpegProperties* props) {
    if (props == nullptr || props->state != nullptr) {
        return 1;
    }
    auto* s = new JpegDecoderState();
    s->cinfo.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = EscapeOnError;
    s->errors.output_message = StayQuiet;
    s->errors.emit_message = EscapeOnDamage;
    s->cinfo.client_data = s;
    if (setjmp(s->escape) != 0) {
        jpeg_destroy_decompress(&s->cinfo);
        delete s;
        return 1;
    }
    jpeg_create_decompress(&s->cinfo);
    // The callers bound the picture's size; this bounds what the library keeps beside
    // it: a progressive picture of 4096 x 4096 keeps 96 MiB of coefficients.
    s->cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    s->progress.progress_monitor = LimitScans;
    props->state = s;
    return 0;
}

int JpegDecoderRead(JpegProperties* props, int mode) {
    if (props == nullptr || props->state == nullptr) {
        return 1;
    }
    JpegDecoderState* s = props->state;
    if (setjmp(s->escape) != 0) {
        // The decompressor is left as it stood; only free releases it.
        s->decoded = true;
        return 1;
    }
    switch (mode) {
    case kJpegReadParameters:
        return ReadParameters(props, s);
    case kJpegReadWholeImage:
        return ReadWholeImage(props, s);
    default:
        return 1;
    }
}

int JpegDecoderFree(JpegProperties* props) {
    if (props == nullptr || props->state == nullptr) {
        return 1;
    }
    JpegDecoderState* s = props->state;
    jpeg_destroy_decompress(&s->cinfo);
    if (s->ownedFile != nullptr) {
        std::fclose(s->ownedFile);
    }
    delete s;
    props->state = nullptr;
    return 0;
}
