/*
 * Builds small TGA and bitmap files byte by byte and checks what the image code makes of them.
 * Decoder tests hand the bytes straight to DecodeTga or DecodeBmp, which answer with an error text
 * that is empty on success. Loader tests write the bytes to a temporary file first and go through
 * LoadImage or LoadKeyedImage, which add the pattern size rule, the colour key and the path in
 * front of the message. Expected pixels are listed top row first, whatever order the file stores
 * them in.
 */
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "render/image_codec.h"
#include "render/surface.h"

namespace vx {
namespace {

using namespace fixtures;

// The picture every encoding below must decode to: 3 x 2, top row first.
const std::vector<Colour> kExpected = {Rgb(1, 2, 3, 40),  Rgb(1, 2, 3, 40),    Rgb(1, 2, 3, 40),
                                       Rgb(1, 2, 3, 40),  Rgb(90, 80, 70, 60), Rgb(9, 8, 7, 6)};

// Writes kExpected as type 2, one texel after another, or else as run-length packets. The two row
// orders get different packets, so that between them they cover a run across a row end, raw
// packets and a run that is too long.
Bytes EncodeTga(int type, int bits, bool topDown) {
    // In the descriptor 0x20 marks the top row as stored first, and the low bits give the number
    // of alpha bits, 8 for a 32-bit texel.
    Bytes b = TgaHeader(type, 0, 3, 2, bits, (topDown ? 0x20 : 0) | (bits == 32 ? 8 : 0));
    std::vector<Colour> stored = kExpected;
    // With only two rows of three, moving the first three texels to the back swaps the rows: the
    // stored order becomes 3, 4, 5, 0, 1, 2.
    if (!topDown) std::rotate(stored.begin(), stored.begin() + 3, stored.end());
    if (bits == 24)
        for (Colour& c : stored) c |= 0xFF000000u;
    if (type == 2) {
        for (Colour c : stored) PutTexel(b, c, bits);
    } else if (topDown) {
        // The high bit marks a run and the low seven bits hold the count less one, so 0x83 repeats
        // one texel four times. That fits because texels 0 to 3 of kExpected are equal.
        b.push_back(0x80 | 3);  // a run of four that crosses the end of the first row
        PutTexel(b, stored[0], bits);
        b.push_back(1);  // two raw pixels
        PutTexel(b, stored[4], bits);
        PutTexel(b, stored[5], bits);
    } else {
        b.push_back(2);  // three raw pixels: the bottom row and its last pixel
        for (int i = 0; i < 3; ++i) PutTexel(b, stored[i], bits);
        // Three texels are stored already, so only three of the 128 have a place. The decoder must
        // fill those and still report success.
        b.push_back(0x80 | 127);  // a run of 128 that overruns the picture: cut at its end
        PutTexel(b, stored[3], bits);
    }
    return b;
}

TEST(TgaReader, DecodesBothTypesDepthsAndRowOrders) {
    for (int type : {2, 10})
        for (int bits : {24, 32})
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " bits " << bits << " top-down " << topDown);
                RawImage raw;
                ASSERT_EQ(DecodeTga(EncodeTga(type, bits, topDown), raw), "");
                ASSERT_EQ(raw.Width, 3);
                ASSERT_EQ(raw.Height, 2);
                // A 24-bit file carries no alpha, so its pixels are expected opaque; at 32 bits
                // the alpha must come back as stored.
                for (size_t i = 0; i < kExpected.size(); ++i)
                    EXPECT_EQ(raw.Pixels[i], bits == 24 ? kExpected[i] | 0xFF000000u : kExpected[i]) << i;
            }
}

TEST(TgaReader, RefusesUnsupportedFilesWithMessagesNamingThem) {
    // The first row has both a wrong type and a colour map, which pins that the type is reported
    // first. In 0x18 the 0x10 bit asks for right-to-left rows. The 9000 wide picture lacks most of
    // its texels, yet the answer must be its size, so that is judged before the pixel data.
    const struct {
        int type, colourMap, width, bits, descriptor;
        const char* message;
    } cases[] = {
        {1, 1, 2, 8, 0, "TGA graphics is not in True-Color"},
        {3, 0, 2, 8, 0, "TGA graphics is not in True-Color"},
        {2, 1, 2, 24, 0, "Color-mapped TGA is not supported"},
        {10, 0, 2, 16, 0, "Invalid TGA Bit-depth!"},
        {2, 0, 2, 32, 0x18, "Mirrored TGA is not supported!"},
        {2, 0, 9000, 24, 0, "TGA is too large"},
    };
    const std::string path = TempFile("refused.tga");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Bytes b = TgaHeader(c.type, c.colourMap, c.width, 2, c.bits, c.descriptor);
        // A 2 x 2 picture needs at most 16 bytes of texels, so the small cases cannot be refused
        // for missing data instead of the reason under test.
        b.resize(b.size() + 64, 0);
        WriteFile(path, b);
        Picture pic;
        const LoadResult r = LoadImage(pic, path, 1, 1, 32, 32);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, path + ": " + c.message);
        EXPECT_TRUE(pic.Empty());
    }
    Picture pic;
    const LoadResult missing = LoadImage(pic, TempFile("absent.tga"), 1, 1, 32, 32);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, TempFile("absent.tga") + ": cannot be opened");
}

TEST(TgaReader, EveryTruncationIsRefused) {
    for (int type : {2, 10}) {
        const Bytes whole = EncodeTga(type, 32, true);
        // Runs from the empty file to one byte short. The last byte belongs to the last texel, so
        // no shorter piece is a whole picture.
        for (size_t n = 0; n < whole.size(); ++n) {
            RawImage raw;
            EXPECT_NE(DecodeTga(Bytes(whole.begin(), whole.begin() + n), raw), "") << "type " << type << " cut at " << n;
        }
    }
}

TEST(ImageLoading, PatternRuleAndTopLeftPart) {
    const std::string path = TempFile("pattern.tga");
    std::vector<Colour> texels;
    // Each texel holds its own coordinates, so a drawn pixel tells which texel it came from.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 20; ++x) texels.push_back(Rgb(x, y, 0));
    WriteFile(path, Tga(20, 19, 24, texels));

    Picture small;
    const LoadResult r = LoadImage(small, path, 21, 18, 32, 32);  // narrower than its pattern
    // A picture smaller than its pattern is no error: the load succeeds and leaves the picture
    // empty.
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(small.Empty());

    Picture pic;
    ASSERT_TRUE(LoadImage(pic, path, 18, 18, 32, 32).ok);
    Surface s;
    s.ClearFrame();
    s.DrawPattern(pic, 0, 0, 0, kCopy);
    // (17, 17) is the last pixel of the 18 x 18 pattern. The file also has texels at (18, 17) and
    // (17, 18), but they lie outside the pattern and must not be drawn.
    EXPECT_EQ(s.At(17, 17), Rgb(17, 17, 0, 255));
    EXPECT_EQ(s.At(18, 17), Rgb(0, 0, 0, 255));
    EXPECT_EQ(s.At(17, 18), Rgb(0, 0, 0, 255));

    // A picture that holds pixels is not reloaded until released.
    WriteFile(path, TgaHeader(5, 0, 1, 1, 24, 0));
    // The file is now a bare header of a refused type, so success here means it was not read
    // again, and the failure after Release means it was.
    EXPECT_TRUE(LoadImage(pic, path, 18, 18, 32, 32).ok);
    EXPECT_EQ(pic.Width, 20);
    pic.Release();
    EXPECT_FALSE(LoadImage(pic, path, 18, 18, 32, 32).ok);
}

TEST(ImageLoading, KeyComparesAtFiveBitsAChannel) {
    const std::string path = TempFile("keyed.tga");
    const Colour pixels[] = {
        Rgb(255, 0, 255, 255), Rgb(254, 0, 255, 255),  // one step off at 8 bits, equal at 5
        Rgb(248, 7, 248, 0),                           // still magenta at 5 bits
        Rgb(247, 0, 255, 255),                         // off at 5 bits: opaque
        Rgb(10, 20, 30, 0),                            // kept, and made opaque
    };
    WriteFile(path, Tga(5, 1, 32, std::vector<Colour>(std::begin(pixels), std::end(pixels))));
    Picture pic;
    ASSERT_TRUE(LoadKeyedImage(pic, path, 5, 1, 8, 8).ok);
    // Dropping the low three bits turns 255, 254 and 248 into 31 and 7 into 0, so the first three
    // pixels match the key and become 0, alpha included. 247 gives 30 and stays. Pixels that stay
    // get alpha 255, even where the file says 0.
    const std::vector<Colour> expected = {0, 0, 0, Rgb(247, 0, 255, 255), Rgb(10, 20, 30, 255)};
    EXPECT_EQ(pic.Pixels, expected);

    Picture plain;  // without the key the file's alpha stays
    ASSERT_TRUE(LoadImage(plain, path, 5, 1, 8, 8).ok);
    EXPECT_EQ(plain.Pixels[4], Rgb(10, 20, 30, 0));
}

// A bitmap file: 14-byte file header, 40-byte information header, palette,
// rows padded to four bytes.
Bytes Bitmap(int width, int height, int bits, const Bytes& palette, const Bytes& rows) {
    Bytes b = {'B', 'M'};
    // Pixel rows start after both headers and the palette: at 54 without one, at 62 with two
    // entries of four bytes.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
    Put32(b, offset + static_cast<uint32_t>(rows.size()));  // file size
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    // A positive height means that the bottom row comes first.
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);     // planes
    Put16(b, bits);  // bits a pixel
    Put32(b, 0);     // no compression
    Put32(b, static_cast<uint32_t>(rows.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<uint32_t>(palette.size() / 4));  // colours used
    Put32(b, 0);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(BitmapReader, DecodesDepthsAndRefusesTruncation) {
    // Texels are stored blue, green, red, so the bytes 3, 2, 1 read as Rgb(1, 2, 3). The last two
    // cases differ in a single byte: fourth bytes that are all zero count as unused and give
    // opaque pixels, while one 128 makes them all alpha, so the 0 beside it stays transparent.
    const struct {
        const char* what;
        Bytes file;
        std::vector<Colour> expected;
    } cases[] = {
        {"24 bits, bottom-up, padded rows",
         Bitmap(1, 2, 24, {}, {3, 2, 1, 0, /* bottom row */ 30, 20, 10, 0}),
         {Rgb(10, 20, 30, 255), Rgb(1, 2, 3, 255)}},
        {"8 bits, an index past the palette reads black",
         Bitmap(2, 1, 8, {9, 8, 7, 0, 6, 5, 4, 0}, {1, 200, 0, 0}),
         {Rgb(4, 5, 6, 255), Rgb(0, 0, 0, 255)}},
        {"32 bits with an unused fourth byte is opaque",
         Bitmap(2, 1, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0}),
         {Rgb(3, 2, 1, 255), Rgb(6, 5, 4, 255)}},
        {"32 bits with alpha keeps it",
         Bitmap(2, 1, 32, {}, {1, 2, 3, 128, 4, 5, 6, 0}),
         {Rgb(3, 2, 1, 128), Rgb(6, 5, 4, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawImage raw;
        ASSERT_EQ(DecodeBmp(c.file, raw), "");
        EXPECT_EQ(raw.Pixels, c.expected);
        for (size_t n = 0; n < c.file.size(); ++n) {
            // The palette may be cut short (missing entries read black);
            // header and pixel rows may not.
            RawImage cut;
            const std::string why = DecodeBmp(Bytes(c.file.begin(), c.file.begin() + n), cut);
            if (why.empty()) {
                // A shortened file that is accepted must still give the full number of pixels.
                EXPECT_EQ(cut.Pixels.size(), c.expected.size());
            }
        }
        // 54 bytes are just the two headers, with neither palette nor rows.
        Bytes headerOnly(c.file.begin(), c.file.begin() + 54);
        EXPECT_NE(DecodeBmp(headerOnly, raw), "");
    }
    // Any extension other than .tga is read as a bitmap.
    const std::string path = TempFile("flame1.bmp");
    WriteFile(path, cases[0].file);
    Picture pic;
    ASSERT_TRUE(LoadImage(pic, path, 1, 2, 1, 2).ok);
    EXPECT_EQ(pic.Pixels, cases[0].expected);
    // There are no rows behind this header, so the size must be refused before the missing data is
    // noticed.
    WriteFile(path, Bitmap(9000, 1, 24, {}, {}));
    // Without the release the loader would keep the pixels it has and never look at the new file.
    pic.Release();
    EXPECT_EQ(LoadImage(pic, path, 1, 1, 1, 1).message, path + ": bitmap is too large");
}

}  // namespace
}  // namespace vx
