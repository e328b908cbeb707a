// The PNG decoder: a picture it gives has the size it claims, within the pixel limit, and
// encodes and decodes back to the same pixels.
#include "tests/fuzz/FuzzTarget.h"

#include "engine/assets/PngCodec.h"

TS_FUZZ_LINKAGE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    using engine::PngCodec;
    auto image = PngCodec::Decode(fuzz::Text(data, size), "fuzz input");
    if (!image) return 0;
    TS_FUZZ_CHECK(image->width > 0 && image->height > 0, "a decoded picture is not empty");
    TS_FUZZ_CHECK(static_cast<uint64_t>(image->width) * image->height <= PngCodec::kMaxPixels, "within the pixel limit");
    TS_FUZZ_CHECK(image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4, "RGBA of its size");
    auto bytes = PngCodec::Encode(*image, PngCodec::WriteOptions::Fast());
    TS_FUZZ_CHECK(bytes.has_value(), "a decoded picture encodes");
    if (!bytes) return 0;
    auto back = PngCodec::Decode(*bytes, "re-encoded fuzz input");
    TS_FUZZ_CHECK(back && back->width == image->width && back->height == image->height && back->pixels == image->pixels,
                  "encode then decode gives the same pixels");
    return 0;
}

TS_FUZZ_REPLAY(PngFuzz, "png")
