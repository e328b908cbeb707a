/*
 * Encodes a picture row by row into a ".tmp" file beside the target and renames it once closed, so
 * a failed write leaves an earlier PNG untouched.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

void PngWriter::Write(const std::filesystem::path& file, const Rgba& image) {
    std::filesystem::create_directories(file.parent_path());
    auto tmp = file;
    tmp += ".tmp";
    FILE* fp = std::fopen(tmp.c_str(), "wb");
    if (!fp) throw std::runtime_error("cannot write " + tmp.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this test from whichever later call failed, so
    // this one branch releases the structs and the file for all of them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        throw std::runtime_error("libpng failed writing " + file.string());
    }
    png_init_io(png, fp);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<uint8_t*>(image.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the disk until the close, so it is checked before the
    // rename.
    if (std::fclose(fp) != 0) throw std::runtime_error("cannot finish " + tmp.string());
    std::filesystem::rename(tmp, file);
}
