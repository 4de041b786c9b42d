/*
 * Loads PNG or JPEG files into an RgbaImage and saves an RgbaImage as PNG or JPEG. load looks at
 * the first bytes to choose libjpeg or libpng's simplified png_image API. Both decoders write
 * straight into the image's rows as four-channel RGBA. JPEG errors come back through JpegError,
 * whose error_exit longjmps into readJpeg or writeJpeg; those functions then destroy the codec and
 * return the message. Each public function reports failure by returning false, with a message
 * naming the path in error.
 */
#include "formats/ImageFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// call that set up the codec, with the library's message kept.
struct JpegError {
    // mManager must stay the first member, because jpegErrorExit casts the codec's err pointer,
    // which points at mManager, back to the whole JpegError.
    jpeg_error_mgr mManager;
    std::jmp_buf mJump;
    char mMessage[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr codec) {
    JpegError* error = reinterpret_cast<JpegError*>(codec->err);
    (*codec->err->format_message)(codec, error->mMessage);
    std::longjmp(error->mJump, 1);
}

// Library warnings are dropped instead of being printed.
void jpegNoOutput(j_common_ptr) {}

// Reads a JPEG file into image; null on success, else the codec's message (kept in error).
// No object with a destructor lives in this frame: a codec error jumps back to the setjmp.
const char* readJpeg(std::FILE* file, RgbaImage& image, JpegError& error) {
    jpeg_decompress_struct codec;
    codec.err = jpeg_std_error(&error.mManager);
    error.mManager.error_exit = jpegErrorExit;
    error.mManager.output_message = jpegNoOutput;
    // setjmp returns 0 on the first pass. A later codec error lands here with a nonzero value, and
    // the codec is destroyed before its message is returned.
    if (setjmp(error.mJump) != 0) {
        jpeg_destroy_decompress(&codec);
        return error.mMessage;
    }
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, file);
    jpeg_read_header(&codec, TRUE);
    // JCS_EXT_RGBA makes the decoder write four bytes per pixel, which matches the rows of
    // RgbaImage.
    codec.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&codec);
    image = RgbaImage(static_cast<int>(codec.output_width), static_cast<int>(codec.output_height));
    while (codec.output_scanline < codec.output_height) {
        // One scanline is read per call, directly into the image row at output_scanline, which the
        // library advances.
        JSAMPROW row = image.row(static_cast<int>(codec.output_scanline));
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return nullptr;
}

const char* writeJpeg(std::FILE* file, const RgbaImage& image, int quality, JpegError& error) {
    jpeg_compress_struct codec;
    codec.err = jpeg_std_error(&error.mManager);
    error.mManager.error_exit = jpegErrorExit;
    error.mManager.output_message = jpegNoOutput;
    if (setjmp(error.mJump) != 0) {
        jpeg_destroy_compress(&codec);
        return error.mMessage;
    }
    jpeg_create_compress(&codec);
    jpeg_stdio_dest(&codec, file);
    codec.image_width = static_cast<JDIMENSION>(image.width());
    codec.image_height = static_cast<JDIMENSION>(image.height());
    codec.input_components = 4;
    codec.in_color_space = JCS_EXT_RGBA;
    // jpeg_set_defaults reads in_color_space, so it must come after that field is set;
    // jpeg_set_quality then replaces the default quality.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // The library takes non-const rows, so the const of image.row must be cast away.
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(codec.next_scanline)));
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return nullptr;
}

}  // namespace

bool ImageFile::load(const std::string& path, RgbaImage& image, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file);
    // The file is rewound so the chosen decoder reads from the start, signature included.
    std::rewind(file);
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        JpegError jpegError;
        const char* failed = readJpeg(file, image, jpegError);
        std::fclose(file);
        if (failed != nullptr) {
            error = path + ": " + failed;
            return false;
        }
        return true;
    }
    // A file shorter than 8 bytes cannot hold the PNG signature, so it is refused before
    // png_sig_cmp.
    if (got < 8 || png_sig_cmp(magic, 0, 8) != 0) {
        std::fclose(file);
        error = path + ": not a PNG or JPEG picture";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // begin_read reads only the header, which fills in the width and height used to size the
    // image.
    if (png_image_begin_read_from_stdio(&png, file) == 0) {
        std::fclose(file);
        error = path + ": " + png.message;
        return false;
    }
    // Setting the format after the header asks libpng to convert any PNG colour type to 8-bit
    // RGBA.
    png.format = PNG_FORMAT_RGBA;
    image = RgbaImage(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 means packed rows of width times 4 bytes starting at row(0), so the whole
    // picture is decoded in one call.
    const int ok = png_image_finish_read(&png, nullptr, image.row(0), 0, nullptr);
    std::fclose(file);
    if (ok == 0) {
        error = path + ": " + png.message;
        png_image_free(&png);
        // On failure the partly filled image is replaced by an empty one.
        image = RgbaImage();
        return false;
    }
    return true;
}

bool ImageFile::savePng(const RgbaImage& image, const std::string& path, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    // png_image_write_to_file opens, writes and closes the file itself, again reading packed rows
    // from row(0).
    if (png_image_write_to_file(&png, path.c_str(), 0, image.row(0), 0, nullptr) == 0) {
        error = "cannot write " + path + ": " + png.message;
        return false;
    }
    return true;
}

bool ImageFile::saveJpeg(const RgbaImage& image, const std::string& path, int quality,
                         std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    JpegError jpegError;
    const char* failed = writeJpeg(file, image, quality, jpegError);
    // fclose is checked too, because buffered data may only be written then. When the codec itself
    // did not fail, the message uses the errno left by fclose.
    const bool closed = std::fclose(file) == 0;
    if (failed != nullptr || !closed) {
        error = "cannot write " + path + ": " + (failed != nullptr ? failed : std::strerror(errno));
        return false;
    }
    return true;
}
