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

bool decodePng(const uint8_t* data, size_t size, Bitmap& out, std::string& error, const DecodeLimits& limits) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        error = std::string("damaged PNG: ") + img.message;
        return false;
    }
    if (tooBig(int(img.width), int(img.height), limits, error)) {
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    Bitmap b(int(img.width), int(img.height));
    if (!png_image_finish_read(&img, nullptr, b.rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    out = std::move(b);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

bool decodeJpeg(const uint8_t* data, size_t size, Bitmap& out, std::string& error, const DecodeLimits& limits) {
    jpeg_decompress_struct cinfo;
    JpegError err;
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
        error = std::string("damaged JPEG: ") + err.message;
        cleanup();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    if (tooBig(int(cinfo.image_width), int(cinfo.image_height), limits, error)) {
        cleanup();
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *result = Bitmap(int(cinfo.output_width), int(cinfo.output_height));
    row->resize(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row->data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint8_t* dst = result->at(0, y);
        for (unsigned x = 0; x < cinfo.output_width; ++x) {
            dst[x * 4 + 0] = (*row)[x * 3 + 0];
            dst[x * 4 + 1] = (*row)[x * 3 + 1];
            dst[x * 4 + 2] = (*row)[x * 3 + 2];
            dst[x * 4 + 3] = 255;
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
