#include "platform/image/Bitmap.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace mecha {
namespace {

bool tooBig(int w, int h, const DecodeLimits& limits, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "image has no pixels";
        return true;
    }
    if (w > limits.maxWidth || h > limits.maxHeight) {
        error = "image is " + std::to_string(w) + " x " + std::to_string(h) + ", larger than the " +
                std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " we accept";
        return true;
    }
    return false;
}

// libpng's low-level reader, not its simplified one: the simplified reader of
// this libpng (1.6.39) gives wrong pixels for 16-bit interlaced images when
// asked for 8-bit output. Everything is expanded to 8-bit RGBA; gamma chunks
// are not applied (pixels stay as stored, as the renderer expects).
struct PngSource {
    const uint8_t* data;
    size_t size, at;
};

void pngRead(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > src->size - src->at) png_error(png, "the data is cut short");
    std::memcpy(out, src->data + src->at, n);
    src->at += n;
}

struct PngFailure {
    char message[256];
};

void pngFail(png_structp png, png_const_charp message) {
    auto* f = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(f->message, sizeof f->message, "%s", message);
    png_longjmp(png, 1);
}

bool decodePng(const uint8_t* data, size_t size, Bitmap& out, std::string& error, const DecodeLimits& limits) {
    PngFailure failure{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, pngFail, [](png_structp, png_const_charp) {});
    if (!png) {
        error = "PNG reader: out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngSource src{data, size, 0};
    // Everything that must survive the longjmp lives outside this frame's locals.
    Bitmap* result = new Bitmap();
    std::vector<png_bytep>* rows = new std::vector<png_bytep>();
    auto cleanup = [&] {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        delete rows;
        delete result;
    };
    if (!info) {
        error = "PNG reader: out of memory";
        cleanup();
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        error = std::string("damaged PNG: ") + failure.message;
        cleanup();
        return false;
    }
    png_set_read_fn(png, &src, pngRead);
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_DEFAULT);
    png_read_info(png, info);
    const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    if (tooBig(w, h, limits, error)) {  // before any row is allocated
        cleanup();
        return false;
    }
    const int colour = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, small grey to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // no-op when there is alpha already
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    *result = Bitmap(w, h);
    rows->resize(size_t(h));
    for (int y = 0; y < h; ++y) (*rows)[size_t(y)] = result->at(0, y);
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    out = std::move(*result);
    cleanup();
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int code;     // the library's message code
    int parm;     // its first number (a marker, a precision)
};

void jpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, e->message);
    e->code = cinfo->err->msg_code;
    e->parm = cinfo->err->msg_parm.i[0];
    std::longjmp(e->jump, 1);
}

constexpr int kMaxJpegScans = 100;

// A well-formed JPEG that this libjpeg cannot decode is not damaged: say what
// it uses instead. Empty when the failure is damage.
std::string jpegUnsupported(const JpegError& e) {
    switch (e.code) {
        case JERR_BAD_PRECISION:
            return std::to_string(e.parm) + "-bit samples (only 8-bit JPEGs are decoded)";
        case JERR_SOF_UNSUPPORTED:
            switch (e.parm) {
                case 0xC3: case 0xCB: return "lossless coding";
                case 0xC5: case 0xC6: case 0xC7: case 0xCD: case 0xCE: case 0xCF: return "hierarchical coding";
                default: {
                    char m[64];
                    std::snprintf(m, sizeof m, "the coding process of marker 0x%02X", unsigned(e.parm) & 0xFF);
                    return m;
                }
            }
        case JERR_ARITH_NOTIMPL: return "arithmetic coding";
        case JERR_CONVERSION_NOTIMPL: return "its colour space";
        default: return {};
    }
}

bool decodeJpeg(const uint8_t* data, size_t size, Bitmap& out, std::string& error, const DecodeLimits& limits) {
    jpeg_decompress_struct cinfo;
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = [](j_common_ptr) {};  // warnings stay quiet
    // libjpeg only warns when the data runs out and fills the missing rows with
    // grey; a picture cut short is damaged, as it is for PNG.
    err.mgr.emit_message = [](j_common_ptr c, int level) {
        if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) c->err->error_exit(c);
    };
    // Everything that must survive the longjmp lives outside this frame's locals.
    Bitmap* result = new Bitmap();
    std::vector<uint8_t>* row = new std::vector<uint8_t>();
    auto cleanup = [&] {
        jpeg_destroy_decompress(&cinfo);
        delete row;
        delete result;
    };
    if (setjmp(err.jump)) {
        std::string unsupported = jpegUnsupported(err);
        error = unsupported.empty() ? std::string("damaged JPEG: ") + err.message
                                    : "unsupported JPEG: " + unsupported;
        cleanup();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // A progressive JPEG of a few kilobytes can hold thousands of tiny scans,
    // each a pass over the whole picture: minutes of decoding for nothing. Real
    // encoders write about ten.
    jpeg_progress_mgr progress{};
    progress.progress_monitor = [](j_common_ptr c) {
        auto* d = reinterpret_cast<j_decompress_ptr>(c);
        if (d->is_decompressor && d->input_scan_number > kMaxJpegScans) {
            std::snprintf(reinterpret_cast<JpegError*>(c->err)->message, JMSG_LENGTH_MAX,
                          "more than %d scans", kMaxJpegScans);
            std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
        }
    };
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    if (tooBig(int(cinfo.image_width), int(cinfo.image_height), limits, error)) {
        cleanup();
        return false;
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB: that last step is ours.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Adobe's CMYK JPEGs (Photoshop, ImageMagick) store the inks inverted.
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int channels = cinfo.output_components;
    if (channels != (cmyk ? 4 : 3)) ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    *result = Bitmap(int(cinfo.output_width), int(cinfo.output_height));
    row->resize(size_t(cinfo.output_width) * size_t(channels));
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row->data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint8_t* dst = result->at(0, y);
        const uint8_t* src = row->data();
        for (unsigned x = 0; x < cinfo.output_width; ++x, dst += 4, src += channels) {
            if (cmyk) {
                // Ink to light: a colour's share that neither its ink nor black absorbs.
                const unsigned k = inverted ? src[3] : 255u - src[3];
                for (int c = 0; c < 3; ++c) {
                    const unsigned v = inverted ? src[c] : 255u - src[c];
                    dst[c] = uint8_t((v * k + 127) / 255);
                }
            } else {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
            dst[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    out = std::move(*result);
    cleanup();
    return true;
}

}  // namespace

bool decodeImage(const uint8_t* data, size_t size, Bitmap& out, std::string& error, DecodeLimits limits) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return decodePng(data, size, out, error, limits);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJpeg(data, size, out, error, limits);
    error = "not a PNG or JPEG image";
    return false;
}

bool loadImageFile(const std::string& path, Bitmap& out, std::string& error, DecodeLimits limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!decodeImage(bytes.data(), bytes.size(), out, error, limits)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Bitmap& bitmap, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(bitmap.width);
    img.height = png_uint_32(bitmap.height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, bitmap.rgba.data(), 0, nullptr)) {
        error = path + ": " + img.message;
        return false;
    }
    return true;
}

}  // namespace mecha
