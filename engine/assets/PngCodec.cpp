/*
 * Converts between PNG bytes and RGBA8 images. Decode has libpng turn the colour types and depths
 * it reads into four 8-bit channels. Encode either writes through libpng on the calling thread or,
 * with fast filters and more than one band, filters the rows itself and deflates them on several
 * threads into one zlib stream. libpng reports errors by jumping back to the setjmp in Decode or
 * Encode, with the reason left in a string that OnError fills.
 */
#include "engine/assets/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct ReadCursor {
    std::string_view data;
    size_t pos = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* cur = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // Checked before copying, so the position never passes the end. png_error jumps away and does
    // not return here.
    if (cur->pos + length > cur->data.size()) png_error(png, "truncated data");
    std::memcpy(out, cur->data.data() + cur->pos, length);
    cur->pos += length;
}

void WriteToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// Output goes straight into a string, so there is nothing to flush.
void NoFlush(png_structp) {}

// Highest byte first, as PNG wants its integers: 258 becomes 0, 0, 1, 2.
void PutBigEndian(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void PutChunk(std::string& out, const char type[4], const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length. An empty chunk has length 0 and a checksum over its four type bytes.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start),
                                                   static_cast<uInt>(out.size() - start))));
}

// Deflates in[from, to) as one band of a stream: raw deflate, ended on a byte boundary with an
// empty stored block (a sync flush) unless it is the last band, so the bands joined are one stream.
bool DeflateBand(const std::vector<uint8_t>& in, size_t from, size_t to, int level, bool last, std::string& out) {
    z_stream z{};
    // Negative window bits mean raw deflate with a 32K window and no header or checksum;
    // EncodeBanded adds one of each around the joined bands.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The bound is meant for a single finishing call; the extra bytes leave room for the block a
    // sync flush appends.
    out.resize(deflateBound(&z, static_cast<uLong>(to - from)) + 16);
    z.next_in = const_cast<Bytef*>(in.data() + from);
    z.avail_in = static_cast<uInt>(to - from);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // The last band must reach the end of the stream, the others must have used up their input.
    // Any other outcome counts as a failed band.
    const bool ok = last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0);
    out.resize(z.total_out);
    deflateEnd(&z);
    return ok;
}

// The Up filter on every row and the rows deflated in bands at once: libpng compresses on the
// calling thread only, and a photo is the one large picture the game writes while playing.
std::optional<std::string> EncodeBanded(const Image& image, bool rgb, int level, int bands) {
    const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
    // One filter byte plus the pixels: a row 100 wide takes 301 bytes as RGB and 401 as RGBA.
    const size_t channels = rgb ? 3 : 4, stride = w * channels + 1;
    // Each filtered row starts with its filter (2, Up) and holds its bytes less those above.
    std::vector<uint8_t> rows(stride * h);
    for (size_t y = 0; y < h; ++y) {
        uint8_t* dst = rows.data() + y * stride;
        *dst++ = 2;
        const uint8_t* src = image.at(0, static_cast<int>(y));
        // Differences are taken from the source image, not from filtered rows, and wrap modulo
        // 256: 10 below 12 is stored as 254. The first row has nothing above it and is stored
        // unchanged.
        const uint8_t* above = y ? image.at(0, static_cast<int>(y - 1)) : nullptr;
        for (size_t x = 0; x < w; ++x)
            for (size_t c = 0; c < channels; ++c)
                *dst++ = static_cast<uint8_t>(src[x * 4 + c] - (above ? above[x * 4 + c] : 0));
    }
    // No more bands than rows, so each band has at least one.
    const size_t n = std::min<size_t>(static_cast<size_t>(bands), h);
    std::vector<std::string> out(n);
    std::vector<size_t> cut(n + 1);
    // Divides before multiplying by the stride, so cuts fall between rows. Ten rows in four bands
    // are cut at 0, 2, 5, 7 and 10.
    for (size_t i = 0; i <= n; ++i) cut[i] = h * i / n * stride;
    // Chars rather than bools: vector<bool> packs its elements into shared words, which threads
    // could not write at the same time.
    std::vector<char> ok(n, 0);
    auto band = [&](size_t i) { ok[i] = DeflateBand(rows, cut[i], cut[i + 1], level, i + 1 == n, out[i]); };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < n; ++i) helpers.emplace_back(band, i);
    // The calling thread does the first band itself. The joins below must finish before the
    // results are read.
    band(0);
    for (auto& t : helpers) t.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        Log::Error("PNG encoding failed: a band did not deflate");
        return std::nullopt;
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string head;
    PutBigEndian(head, static_cast<uint32_t>(w));
    PutBigEndian(head, static_cast<uint32_t>(h));
    head += std::string{8, static_cast<char>(rgb ? 2 : 6), 0, 0, 0};  // depth, colour type, deflate, filters, no interlace
    PutChunk(png, "IHDR", head);
    // The zlib header for a 32K window; its level bits are only a hint to readers.
    std::string data("\x78\x01", 2);
    for (const auto& b : out) data += b;
    // The zlib trailer: a checksum over the filtered rows before compression, across the bands.
    PutBigEndian(data, static_cast<uint32_t>(adler32(1L, rows.data(), static_cast<uInt>(rows.size()))));
    PutChunk(png, "IDAT", data);
    PutChunk(png, "IEND", {});
    return png;
}
// Must not return, since libpng cannot go on after an error; the jump lands in the setjmp branch
// of Decode or Encode.
void OnError(png_structp png, png_const_charp msg) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why && why->empty()) *why = msg;  // a reason set before the error call is kept
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

bool IsOpaque(const Image& image) {
    const uint8_t* p = image.pixels.data();
    size_t n = static_cast<size_t>(image.width) * image.height;
    // ANDing the alphas leaves 255 only if each one is 255; a single 254 clears the lowest bit for
    // good.
    uint8_t all = 255;
    for (size_t i = 0; i < n; ++i) all &= p[i * 4 + 3];
    return all == 255;
}

}  // namespace

std::optional<Image> PngCodec::Decode(std::string_view bytes, const std::string& what) {
    // The length is tested first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        Log::Error("{} is not a PNG file", what);
        return std::nullopt;
    }
    std::string why;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, OnError, OnWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    // The image, rows and cursor are declared before setjmp, so an error jump passes over no
    // destructors and they are cleaned up on return.
    Image img;
    std::vector<png_bytep> rows;
    ReadCursor cursor{bytes, 0};
    // Zero on the first pass; an error in any libpng call below comes back here with 1.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        Log::Error("{} is a broken PNG: {}", what, why.empty() ? "decode error" : why);
        return std::nullopt;
    }
    png_set_read_fn(png, &cursor, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unsupported size");
    // A small file may announce a huge picture: refuse it before its pixels are allocated.
    if (static_cast<uint64_t>(w) * h > kMaxPixels) {
        why = std::to_string(w) + " x " + std::to_string(h) + " is over the limit of " + std::to_string(kMaxPixels) +
              " pixels";
        png_error(png, "too many pixels");
    }
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // From here to the update call the requested conversions add up to 8-bit RGBA: 16-bit samples
    // lose their low byte, palettes and small greys are expanded, transparency becomes alpha, a
    // missing alpha is filled with 255 and grey is spread over three channels. The row pointers
    // below count on four bytes per pixel.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Puts the conversions into effect, so it has to follow them and precede the pixel reads.
    png_read_update_info(png, info);
    img = Image(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
    // libpng writes straight into the image, so its pixels must not be reallocated until reading
    // ends.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = img.pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads through to the closing chunk, so a file cut off after its pixels is refused as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

std::optional<Image> PngCodec::ReadFile(const std::filesystem::path& path) {
    auto bytes = Files::Read(path, FileKind::Png);
    if (!bytes) {
        Log::Error("Cannot read image {}", path.string());
        return std::nullopt;
    }
    return Decode(*bytes, path.string());
}

std::optional<std::string> PngCodec::Encode(const Image& image, const WriteOptions& options) {
    // Width, height and pixels can be set separately, so the buffer is measured before rows are
    // read from it.
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Cannot encode an empty or short image as PNG");
        return std::nullopt;
    }
    // Bands need fastFilters because that path uses the Up filter on every row. At most 64 bands
    // are made, and so at most 63 helper threads.
    if (options.fastFilters && options.bands > 1)
        return EncodeBanded(image, options.opaqueAsRgb && IsOpaque(image), std::clamp(options.compressionLevel, 0, 9),
                            std::min(options.bands, 64));
    std::string out;
    out.reserve(image.pixels.size() / 3);
    std::string why;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, OnError, OnWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::vector<png_const_bytep> rows(static_cast<size_t>(image.height));
    std::vector<png_byte> rgbRow;  // outside the jump scope: libpng errors jump back over the writes
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log::Error("PNG encoding failed: {}", why);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, WriteToString, NoFlush);
    // Dropping a constant alpha channel leaves a quarter less to filter and compress.
    bool rgb = options.opaqueAsRgb && IsOpaque(image);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, std::clamp(options.compressionLevel, 0, 9));
    // Fixes the filter to Up, which spares libpng from trying several on each row.
    if (options.fastFilters) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    if (rgb) {
        rgbRow.resize(static_cast<size_t>(image.width) * 3);
        // One buffer serves all rows, as libpng is done with it when png_write_row returns.
        png_byte* row = rgbRow.data();
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* src = image.at(0, y);
            for (int x = 0; x < image.width; ++x) {
                row[static_cast<size_t>(x) * 3] = src[x * 4];
                row[static_cast<size_t>(x) * 3 + 1] = src[x * 4 + 1];
                row[static_cast<size_t>(x) * 3 + 2] = src[x * 4 + 2];
            }
            png_write_row(png, row);
        }
    } else {
        for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.at(0, y);
        png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(image.height));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// If encoding fails nothing is written, so an existing file at the path is left alone.
bool PngCodec::WriteFile(const std::filesystem::path& path, const Image& image, const WriteOptions& options) {
    auto bytes = Encode(image, options);
    return bytes && Files::WriteAtomic(path, *bytes);
}

}  // namespace engine
