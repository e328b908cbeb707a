#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"

using namespace engine;

namespace {

// A picture whose every byte differs from its neighbours' (rows, columns and channels), so a row
// out of place, a band lost at a seam or a channel dropped shows.
Image Pattern(int w, int h, bool opaque) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(x * 7 + y * 13);
            p[1] = static_cast<uint8_t>(x * x + y * 3);
            p[2] = static_cast<uint8_t>((x ^ y) * 5);
            p[3] = opaque ? 255 : static_cast<uint8_t>(x + y * 11);
        }
    return img;
}

}  // namespace

// A picture deflated in bands decodes to exactly the picture written, whatever its size against
// the bands, opaque (stored without alpha) or not; and the same picture always gives the same bytes.
TEST(PngBands, ABandedPictureHoldsExactlyThePixelsAndTheSameBytesEveryTime) {
    struct Case {
        const char* name;
        int w, h;
        bool opaque;
    } cases[] = {
        {"one pixel", 1, 1, true},
        {"fewer rows than bands", 5, 3, true},
        {"rows not a multiple of the bands", 37, 23, true},
        {"a photo's shape", 54, 96, true},
        {"translucent", 19, 17, false},
    };
    PngCodec::WriteOptions o = PngCodec::WriteOptions::Fast();
    o.bands = 4;
    for (const Case& c : cases) {
        const Image img = Pattern(c.w, c.h, c.opaque);
        auto a = PngCodec::Encode(img, o), b = PngCodec::Encode(img, o);
        ASSERT_TRUE(a && b) << c.name;
        auto back = PngCodec::Decode(*a, c.name);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->width, c.w) << c.name;
        EXPECT_EQ(back->height, c.h) << c.name;
        EXPECT_TRUE(back->pixels == img.pixels) << c.name;
        EXPECT_TRUE(*a == *b) << c.name;
        // Stored without alpha when opaque: the colour type byte of the header.
        EXPECT_EQ((*a)[25], c.opaque ? 2 : 6) << c.name;
    }
    EXPECT_FALSE(PngCodec::Encode(Image(), o)) << "an empty picture is refused";
}
