// The shell's picture readers judge a picture's size from its header before they allocate for it: a
// file of a hundred bytes that claims a picture of gigabytes is refused at once. The JPEG pictures
// are put together here from the format's markers; the BMP ones by the project's own encoder.

#include "app/core/piece_art.h"
#include "app/ui/board_picture.h"
#include "app/ui/jpeg_image.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

void Put16(TBytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

void Segment(TBytes& b, std::uint8_t marker, const TBytes& body) {
    b.push_back(0xFF);
    b.push_back(marker);
    Put16(b, static_cast<unsigned>(body.size() + 2));
    b.insert(b.end(), body.begin(), body.end());
}

// A one-component (grey) JPEG: quantisation table 0 of ones; DC and AC Huffman tables 0 with one
// one-bit code each (DC category 0, AC end of block), so every block of a flat grey picture costs
// two bits; `frame` is the start-of-frame marker (0xC0 baseline, 0xC2 progressive, 0xC9 arithmetic).
TBytes GreyJpeg(std::uint8_t frame, unsigned width, unsigned height, const TBytes& data) {
    TBytes b{0xFF, 0xD8};
    TBytes dqt{0x00};
    dqt.insert(dqt.end(), 64, 1);
    Segment(b, 0xDB, dqt);
    Segment(b, frame,
            {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
             static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
    if (frame != 0xC9) {
        for (std::uint8_t table : {0x00, 0x10}) { // DC 0, AC 0
            TBytes dht{table, 1};
            dht.insert(dht.end(), 15, 0);
            dht.push_back(0); // the one symbol: DC category 0, or AC end of block
            Segment(b, 0xC4, dht);
        }
    }
    // One component; a progressive first scan holds the DC coefficients only.
    const std::uint8_t end = frame == 0xC2 ? 0 : 63;
    Segment(b, 0xDA, {1, 1, 0x00, 0, end, 0});
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

TEST(PictureLimits, JpegSizeIsJudgedFromTheHeader) {
    struct TCase {
        const char* name;
        TBytes file;
        const char* error; // null: read
    };
    const TCase cases[] = {
        // Two bits a block: an 8 x 8 picture in one byte, 1-bits padding the rest.
        {"a readable 8 x 8 picture", GreyJpeg(0xC0, 8, 8, {0x3F}), nullptr},
        {"16 x 8 in one byte", GreyJpeg(0xC0, 16, 8, {0x0F}), nullptr},
        // 65,496 x 65,472 pixels: the whole picture's coefficients (8 GB) were allocated before the
        // size was looked at.
        {"progressive, 65,496 x 65,472", GreyJpeg(0xC2, 65496, 65472, {0x00, 0x00}), "8192 pixels"},
        {"arithmetic coding, 8,200 wide", GreyJpeg(0xC9, 8200, 8, {0x00}), "8192 pixels"},
        // 250,000 blocks need at least 250,000 bits.
        {"4,000 x 4,000 in 4 bytes", GreyJpeg(0xC0, 4000, 4000, {0x00, 0x00, 0x00, 0x00}),
         "larger than its data"},
        {"progressive, 8,192 x 8,192 in 2 bytes", GreyJpeg(0xC2, 8192, 8192, {0x00, 0x00}),
         "larger than its data"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = DecodeJpeg(c.file.data(), c.file.size(), &error);
        if (!c.error) {
            ASSERT_FALSE(image.isNull()) << error.toStdString();
            EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
            continue;
        }
        EXPECT_TRUE(image.isNull());
        EXPECT_NE(error.toStdString().find(c.error), std::string::npos) << error.toStdString();
    }
}

// A BMP header of a 24-bit picture with no pixel data after it.
TBytes BmpHeaderOnly(std::uint32_t width, std::uint32_t height) {
    TBytes b(54, 0);
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + 3 * width * height);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    b[26] = 1;  // planes
    b[28] = 24; // bits a pixel
    return b;
}

TBytes Bmp(int width, int height) {
    const std::string file = EncodeBmp24(
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(3 * width * height), 200));
    return TBytes(file.begin(), file.end());
}

TEST(PictureLimits, PiecePicturesLargerThanTheBoardAreRefusedFromTheirHeader) {
    EnsureQtApp();
    struct TCase {
        const char* name;
        TBytes file;
        QSize read; // none: refused
    };
    const TCase cases[] = {
        {"a piece picture", Bmp(70, 70), QSize(70, 70)},
        {"as large as the board", Bmp(880, 10), QSize(880, 10)},
        {"wider than the board", Bmp(881, 10), QSize()},
        {"a header claiming 30,000 x 30,000", BmpHeaderOnly(30000, 30000), QSize()},
        {"a header claiming 880 x 880 with no pixels", BmpHeaderOnly(880, 880), QSize()},
        {"no picture", TBytes{'B', 'M', 0, 0}, QSize()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodePiecePicture(c.file.data(), c.file.size());
        EXPECT_EQ(image.isNull(), c.read.isEmpty());
        if (!image.isNull()) {
            EXPECT_EQ(image.size(), c.read);
        }
    }
}

} // namespace
