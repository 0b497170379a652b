// Reading damaged and unusual GIF data assembled by hand: each case names the error or the
// warnings the reader must give, and what it keeps.

#include "gif_bytes.h"

#include "gif/gif_app_extension.h"
#include "gif/gif_compositor.h"
#include "gif/gif_graphic_control.h"
#include "gif/gif_image.h"
#include "gif/gif_text_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
// Result of one load: the image, the text of any exception that was thrown, the warnings in the
// order given, and the stream position just after the throw. The position stays -1 when nothing
// was thrown.
struct TLoaded {
    std::unique_ptr<TGIFImage> Image = std::make_unique<TGIFImage>();
    std::string Error;
    std::vector<std::string> Warnings;
    std::int64_t PositionAfterError = -1;
};

// Puts prefix filler bytes before the data and starts the stream at the first real byte, so a case
// can check where a failed load leaves the stream. Exceptions are caught and kept rather than
// failing the test, because many cases expect one.
TLoaded Load(const Bytes& bytes, std::size_t prefix = 0) {
    TLoaded r;
    // Warnings are kept in the order given, because the case list compares them in order.
    r.Image->OnWarning = [&r](TGIFSeverity, const std::string& m) { r.Warnings.push_back(m); };
    Bytes all(prefix, 'x');
    all.insert(all.end(), bytes.begin(), bytes.end());
    TMemoryStream stream(all);
    stream.SetPosition(static_cast<std::int64_t>(prefix));
    try {
        r.Image->LoadFromStream(stream);
    } catch (const std::exception& e) {
        r.Error = e.what();
        r.PositionAfterError = stream.Position();
    }
    // The handler refers to the local r, which does not outlive this call once the result is moved
    // out. It is dropped before returning, so no later warning can reach a stale reference.
    r.Image->OnWarning = nullptr;
    return r;
}

// With the default code size 2, the clear code is 4, the end code is 5 and the first free table
// code is 6, as the cases below assume.
TCodePacker Codes(int codeSize = 2) {
    return TCodePacker(codeSize);
}

// 0x3B is the GIF trailer byte. It is also the character ';' that follows the unknown 'X' block in
// the unknown-block case.
const Bytes Trailer{0x3B};
// A 2 x 2 frame showing 1, 2, 3, 0 on a screen of 2 x 2 with four global colours.
Bytes GoodFrame() {
    return Cat({Descriptor(0, 0, 2, 2), ImageData(2, Codes().Clear().Codes({1, 2, 3, 0}).End())});
}
// Builds a graphic control extension in GIF89a layout: introducer 0x21, label 0xF9, block size 4,
// packed flags, the delay in hundredths low byte first, the transparent index, then the block
// terminator. A delay of 300 (0x12C) gives the bytes 0x2C, 0x01.
Bytes GraphicControl(std::uint8_t packed, int delay, std::uint8_t index) {
    return {0x21,  0xF9, 4, packed, static_cast<std::uint8_t>(delay), static_cast<std::uint8_t>(delay >> 8),
            index, 0};
}

// Describes one file and what loading it must give. The frames field counts the frames kept even
// when an error is thrown, and pixels is left empty where frame 0's data is not compared.
struct TCase {
    const char* name;
    Bytes bytes;
    std::string error;                 // empty: loads
    std::vector<std::string> warnings; // in order
    int frames;                        // frames kept
    std::optional<Bytes> pixels;       // of frame 0
};
} // namespace

TEST(GIFDecoder, DamagedAndUnusualData) {
    // This is the 2 x 2 screen with four global colours that most cases start from; cases that
    // need another screen build their own Header.
    const Bytes head = Header(2, 2, 4);
    // Overshoot case: codes 1, 2, 6, 7 give 1, 2, then 6 = 1 2 and 7 = 2 1, six pixels for a
    // two-pixel frame, so decoding stops at 1, 2 with codes still waiting in one-byte sub-blocks.
    // Equal-code case: 6 is the entry being defined, the last string 1 plus its own first pixel,
    // so 1, 6 decodes to 1, 1, 1. Early terminator case: only pixel 1 is coded, and the three
    // unwritten pixels hold the control block's transparent index 3, giving 1, 3, 3, 3.
    const TCase cases[] = {
        {"a well-formed frame", Cat({head, GoodFrame(), Trailer}), "", {}, 1, Bytes{1, 2, 3, 0}},
        // Taking such a code as written let later entries form prefix cycles that ran the
        // string walk past its stack.
        {"a code above the next free code",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(2, Codes().Clear().Code(1).Raw(7, 3)), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"a code far above the next free code at code size 8",
         Cat({Header(2, 2, 256), Descriptor(0, 0, 2, 2), ImageData(8, Codes(8).Clear().Code(1).Raw(511, 9)),
              Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"a table code where a clear code's first pixel is due",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(2, Codes().Clear().Raw(6, 3)), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"the end code right after a clear ends the raster",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(2, Codes().Clear().End()), Trailer}),
         "",
         {},
         1,
         Bytes{0, 0, 0, 0}},
        {"code size 0",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(0, Codes(1).Raw(2, 2)), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"code size 9",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(9, Codes(8).Raw(512, 10)), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"code size 11",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(11, Codes(8).Raw(2048, 12)), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"code size 12",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(12, Codes(8).Raw(0, 12)), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        // The codes past the frame's last pixel lie in later one-byte sub-blocks; they must be
        // skipped, not read as blocks.
        {"a string that overshoots the frame, the rest in later sub-blocks",
         Cat({Header(2, 1, 4), Descriptor(0, 0, 2, 1),
              ImageData(2, Codes().Clear().Codes({1, 2, 6, 7}).End(), 1), Descriptor(0, 0, 2, 1),
              ImageData(2, Codes().Clear().Codes({3, 3}).End()), Trailer}),
         "",
         {},
         2,
         Bytes{1, 2}},
        {"a graphic control block of 5 bytes",
         Cat({head, Bytes{0x21, 0xF9, 5, 0x01, 10, 0, 2, 0xEE, 0}, GoodFrame(), Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"a graphic control block of 3 bytes",
         Cat({head, Bytes{0x21, 0xF9, 3, 0x04, 10, 0, 0}, GoodFrame(), Trailer}),
         "",
         {"Premature end of data"},
         1,
         Bytes{1, 2, 3, 0}},
        {"a graphic control block followed by a data sub-block",
         Cat({head, Bytes{0x21, 0xF9, 4, 0, 10, 0, 0, 2, 0xAA, 0xBB, 0}, GoodFrame(), Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"a plain-text header of 13 bytes",
         Cat({head, Bytes{0x21, 0x01, 13, 0, 0, 0, 0, 2, 0, 2, 0, 1, 1, 1, 0, 9, 2, 'H', 'i', 0}, GoodFrame(),
              Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"a frame of 65535 x 65535 in a few bytes",
         Cat({Header(1, 1, 2), Descriptor(0, 0, 65535, 65535), Bytes{2, 0}, Trailer}),
         "Invalid image dimensions",
         {"Image exceeds Logical Screen size"},
         0,
         std::nullopt},
        {"a frame one pixel above the size cap",
         Cat({Header(8193, 8192, 2), Descriptor(0, 0, 8193, 8192), Bytes{2, 0}, Trailer}),
         "Invalid image dimensions",
         {},
         0,
         std::nullopt},
        {"a frame that reaches past the screen",
         Cat({head, Descriptor(1, 1, 2, 2), ImageData(2, Codes().Clear().Codes({1, 2, 3, 0}).End()),
              Trailer}),
         "",
         {"Image exceeds Logical Screen size"},
         1,
         Bytes{1, 2, 3, 0}},
        {"a frame of width 0 takes the screen's size",
         Cat({head, Descriptor(0, 0, 0, 5), ImageData(2, Codes().Clear().Codes({1, 2, 3, 0}).End()),
              Trailer}),
         "",
         {"Image exceeds Logical Screen size"},
         1,
         Bytes{1, 2, 3, 0}},
        {"a fault in a later frame keeps the frames before it",
         Cat({head, GoodFrame(), Descriptor(0, 0, 2, 2), ImageData(9, Codes(8).Raw(0, 10)), Trailer}),
         "Invalid GIF data",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"the terminator before the last pixel",
         Cat({head, GraphicControl(0x01, 0, 3), Descriptor(0, 0, 2, 2), ImageData(2, Codes().Clear().Code(1)),
              Trailer}),
         "",
         {"Decoder bit buffer under-run"},
         1,
         Bytes{1, 3, 3, 3}},
        {"the stream ends inside a data sub-block",
         Cat({head, Descriptor(0, 0, 2, 2), Bytes{2, 5, 0x8C, 0x2D}}),
         "",
         {"Premature end of data"},
         1,
         std::nullopt},
        {"two clear codes in a row",
         Cat({head, Descriptor(0, 0, 2, 2), ImageData(2, Codes().Clear().Clear().Codes({1, 2, 3, 0}).End()),
              Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"a code equal to the next free code",
         Cat({Header(3, 1, 4), Descriptor(0, 0, 3, 1), ImageData(2, Codes().Clear().Codes({1, 6}).End()),
              Trailer}),
         "",
         {},
         1,
         Bytes{1, 1, 1}},
        {"zero bytes between blocks",
         Cat({head, Bytes{0, 0}, GoodFrame(), Bytes{0}, Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"no trailer", Cat({head, GoodFrame()}), "", {}, 1, Bytes{1, 2, 3, 0}},
        {"an unknown block after the frame",
         Cat({head, GoodFrame(), Text("X;")}),
         "",
         {"Unknown GIF block type", "Invalid Image trailer"},
         1,
         Bytes{1, 2, 3, 0}},
        {"an unknown extension label",
         Cat({head, Bytes{0x21, 0x99, 1, 0, 0}, GoodFrame(), Trailer}),
         "Unknown extension type",
         {},
         0,
         std::nullopt},
        {"a loop sub-block of kind 1 with one byte",
         Cat({head, Bytes{0x21, 0xFF, 11}, Text("NETSCAPE2.0"), Bytes{2, 1, 5, 0}, GoodFrame(), Trailer}),
         "Invalid GIF data",
         {},
         0,
         std::nullopt},
        {"an application block of 10 bytes",
         Cat({head, Bytes{0x21, 0xFF, 10}, Text("NETSCAPE2."), Bytes{3, 1, 5, 0, 0}, GoodFrame(), Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"an application block of 5 bytes",
         Cat({head, Bytes{0x21, 0xFF, 5}, Text("ABCDE"), Bytes{0}, GoodFrame(), Trailer}),
         "Unsupported Application Extension block size",
         {},
         0,
         std::nullopt},
        {"the signature after four other bytes",
         Cat({Text("abcd"), head, GoodFrame(), Trailer}),
         "",
         {},
         1,
         Bytes{1, 2, 3, 0}},
        {"no signature", Cat({Text("abcdefghij"), head}), "Invalid GIF signature", {}, 0, std::nullopt},
        {"a header cut short", Text("GIF89a\x02"), "Premature end of data", {}, 0, std::nullopt},
        {"a colour table cut short",
         Cat({Text("GIF89a"), Bytes{2, 0, 2, 0, 0x81, 0, 0, 1, 2, 3}}),
         "Premature end of data",
         {},
         0,
         std::nullopt},
    };
    // Every case is read after 3 filler bytes. When an error is expected, the stream must stand at
    // 3 again.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TLoaded r = Load(c.bytes, 3);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(r.Warnings, c.warnings);
        if (!c.error.empty()) {
            EXPECT_EQ(r.PositionAfterError, 3) << "the stream goes back to where loading began";
        }
        // Frames are counted even after an error: a fault in a later frame keeps the earlier
        // frame, and a stream that ends inside a sub-block keeps its frame with only a warning.
        ASSERT_EQ(r.Image->Images().Count(), c.frames);
        // Cases whose data is too damaged to give defined pixels carry std::nullopt and skip this
        // comparison.
        if (c.pixels) {
            EXPECT_EQ(r.Image->Images()[0].Data(), *c.pixels);
        }
    }
}

TEST(GIFDecoder, FullTableWithoutAClearKeepsTwelveBitCodes) {
    // Single-pixel codes define one entry each until the table holds 4096; then codes go on at
    // 12 bits without a clear (the table is kept, nothing more is defined).
    const int width = 5000;
    // With code size 2 the first entry defined is 6. The first code after the clear defines
    // nothing, so codes 2 to 4091 fill entries 6 to 4095, and the remaining 909 of the 5000 codes
    // are read at 12 bits with a full table.
    TCodePacker codes(2);
    codes.Clear();
    Bytes expected;
    for (int i = 0; i < width; ++i) {
        // This gives a fixed mix of the four indices: i = 0, 1, 2, 3 give 0, 3, 2, 2.
        const int p = (i * 7 + i / 3) % 4;
        codes.Code(p);
        expected.push_back(static_cast<std::uint8_t>(p));
    }
    codes.End();
    const TLoaded r =
        Load(Cat({Header(width, 1, 4), Descriptor(0, 0, width, 1), ImageData(2, codes), Trailer}));
    ASSERT_EQ(r.Error, "");
    // A full table is not a fault, so not even a warning may appear.
    EXPECT_TRUE(r.Warnings.empty());
    EXPECT_EQ(r.Image->Images()[0].Data(), expected);
}

// A frame's pixels are allocated before its data is read: a short file may not ask for more pixels
// than the rest of it could code. The most compressed data there is (each code the string of the
// one before plus one pixel, then the longest string over and over) must still load.
TEST(GIFDecoder, AFrameIsNoLargerThanTheDataLeftCouldFill) {
    // After a clear and code 0 (one pixel), each code is the entry being defined: the previous
    // string plus its first pixel. Code 6 gives 2 pixels, code 7 gives 3, and code k gives k - 4.
    // Once 4095 (4091 pixels) is defined, it is repeated. Every pixel is 0, and the last string
    // may run past the frame.
    const auto mostCompressed = [](int width, int height) {
        TCodePacker codes(2);
        codes.Clear().Code(0);
        std::int64_t pixels = 1, length = 1;
        // next starts one above the end code, at the first free entry. pixels counts what the
        // codes so far decode to and may finish above width * height.
        for (int next = codes.EndCode() + 1; pixels < std::int64_t(width) * height; pixels += length) {
            if (next < 4096) {
                codes.Code(next++); // the code being defined: the last string and its first pixel
                ++length;
            } else {
                codes.Code(4095); // the table is full: its longest string
            }
        }
        codes.End();
        return Cat({Header(width, height, 4), Descriptor(0, 0, width, height), ImageData(2, codes), Trailer});
    };
    struct TRow {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    // Codes up to a full table decode to 1 + 2 + ... + 4091 = 8370186 pixels, just short of 4096 x
    // 2048 = 8388608. That frame therefore needs 5 repeats of 4095, and 4096 x 4096 needs about
    // 2055 repeats. The 256 x 256 frame with no data and no trailer still loads.
    const TRow rows[] = {
        {"1000 x 1000 in three bytes",
         Cat({Header(1000, 1000, 4), Descriptor(0, 0, 1000, 1000), Bytes{2, 0}, Trailer}),
         "Invalid image dimensions"},
        {"8192 x 8192 in 200 bytes of codes",
         Cat({Header(8192, 8192, 4), Descriptor(0, 0, 8192, 8192), SubBlocks(Bytes(200, 0x55)), Trailer}),
         "Invalid image dimensions"},
        {"256 x 256 with no data at all loads",
         Cat({Header(256, 256, 4), Descriptor(0, 0, 256, 256), Bytes{2, 0}}), ""},
        {"4096 x 2048 as compressed as LZW goes", mostCompressed(4096, 2048), ""},
        {"4096 x 4096 as compressed as LZW goes", mostCompressed(4096, 4096), ""},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.name);
        const TLoaded loaded = Load(r.bytes);
        EXPECT_EQ(loaded.Error, r.error);
        // A frame that loads must be all 0: the compressed rows code only index 0, and the frame
        // without data leaves its pixels at 0.
        if (r.error.empty()) {
            ASSERT_EQ(loaded.Image->Images().Count(), 1);
            const Bytes& data = loaded.Image->Images()[0].Data();
            EXPECT_EQ(std::count(data.begin(), data.end(), 0), static_cast<std::ptrdiff_t>(data.size()));
        }
    }
}

TEST(GIFDecoder, OneAndTwoByteSubBlocksDecodeAlike) {
    TCodePacker codes(2);
    codes.Clear();
    Bytes expected;
    for (int i = 0; i < 600; ++i) {
        // Dividing i by 5 and by 17 makes runs of repeated indices, so LZW strings grow beyond
        // single pixels and codes of several lengths occur.
        const int p = (i / 5 + i / 17) % 4;
        codes.Code(p);
        expected.push_back(static_cast<std::uint8_t>(p));
    }
    codes.End();
    // Sub-blocks of 1, 2 and 3 bytes split most codes across sub-block edges; 255 is the largest
    // size a sub-block's length byte allows.
    for (int block : {1, 2, 3, 255}) {
        SCOPED_TRACE(block);
        const TLoaded r =
            Load(Cat({Header(30, 20, 4), Descriptor(0, 0, 30, 20), ImageData(2, codes, block), Trailer}));
        ASSERT_EQ(r.Error, "");
        EXPECT_TRUE(r.Warnings.empty());
        EXPECT_EQ(r.Image->Images()[0].Data(), expected);
    }
}

TEST(GIFDecoder, InterlacedRowsComeInFourPasses) {
    // Rows 0, 8 | 4 | 2, 6 | 1, 3, 5, 7 of a 1 x 9 frame, each row's pixel its row number mod 4.
    const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7};
    TCodePacker codes(2);
    codes.Clear();
    for (int row : order)
        codes.Code(row % 4);
    codes.End();
    const TLoaded r =
        Load(Cat({Header(1, 9, 4), Descriptor(0, 0, 1, 9, 0x40), ImageData(2, codes), Trailer}));
    ASSERT_EQ(r.Error, "");
    // Data is kept in display order. Row r holds r % 4, so the frame reads 0, 1, 2, 3, 0, 1, 2, 3,
    // 0 whatever order the rows arrived in.
    EXPECT_EQ(r.Image->Images()[0].Data(), (Bytes{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST(GIFDecoder, ExtensionsReadBack) {
    // Packed 0x0B is 0x08 | 0x02 | 0x01: disposal 0x08 >> 2 = 2, the user-input bit and the
    // transparency bit. The comment extension 0x21 0xFE then carries two sub-blocks, of 3 and 2
    // bytes.
    const Bytes bytes = Cat({Header(2, 2, 4), GraphicControl(0x0B, 300, 2), Bytes{0x21, 0xFE, 3}, Text("abc"),
                             Bytes{2}, Text("de"), Bytes{0}, GoodFrame(), Trailer});
    const TLoaded r = Load(bytes);
    ASSERT_EQ(r.Error, "");
    const TGIFSubImage& frame = r.Image->Images()[0];
    // Both extensions before the frame belong to it: the control block first, then the comment.
    ASSERT_EQ(frame.Extensions().Count(), 2);
    const auto* control = frame.GraphicControlExtension();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Disposal(), 2);
    EXPECT_TRUE(control->UserInput());
    EXPECT_TRUE(control->Transparent());
    EXPECT_EQ(control->Delay(), 300);
    EXPECT_EQ(frame.TransparentColorIndex(), 2);
    EXPECT_TRUE(frame.HasTransparency());
    const auto* comment = dynamic_cast<const TGIFCommentExtension*>(&frame.Extensions()[1]);
    ASSERT_NE(comment, nullptr);
    // Each comment sub-block comes back as its own string.
    EXPECT_EQ(comment->Text, (std::vector<std::string>{"abc", "de"}));
    EXPECT_EQ(r.Image->Version(), gv89a);
}

TEST(GIFDecoder, ColourIndexPastTheTableDrawsBlack) {
    // Two colours in the table, but the data names index 3.
    const TLoaded r = Load(Cat({Header(2, 1, 2, 1), Descriptor(0, 0, 2, 1),
                                ImageData(2, Codes().Clear().Codes({3, 1}).End()), Trailer}));
    ASSERT_EQ(r.Error, "");
    // Composing frame 0 must draw index 3, past the two-entry table, as opaque black, and index 1
    // in its table colour.
    TGIFCompositor compositor(*r.Image);
    compositor.ComposeTo(0);
    const TGIFColor one = r.Image->Header().ColorMap().Entry(1);
    EXPECT_EQ(compositor.Canvas(),
              (std::vector<TRGBA>{OpaqueRGBA(0, 0, 0), OpaqueRGBA(one.Red, one.Green, one.Blue)}));
}

TEST(GIFDecoder, FrameOutsideTheScreenIsClipped) {
    // The screen and the frame are both 2 x 2, with the frame at (1, 1). Only the frame's first
    // pixel, index 1, lands on the screen, at canvas position 3 (x 1, y 1); the other three screen
    // pixels keep the background.
    const TLoaded r = Load(Cat({Header(2, 2, 4, 0), Descriptor(1, 1, 2, 2),
                                ImageData(2, Codes().Clear().Codes({1, 2, 3, 0}).End()), Trailer}));
    ASSERT_EQ(r.Error, "");
    TGIFComposeOptions options;
    // An explicit background gives the uncovered pixels a known colour to compare against.
    options.Background = OpaqueRGBA(9, 9, 9);
    TGIFCompositor compositor(*r.Image, options);
    compositor.ComposeTo(0);
    const TGIFColor one = r.Image->Header().ColorMap().Entry(1);
    const TRGBA bg = OpaqueRGBA(9, 9, 9);
    EXPECT_EQ(compositor.Canvas(),
              (std::vector<TRGBA>{bg, bg, bg, OpaqueRGBA(one.Red, one.Green, one.Blue)}));
}

// The frame is built in memory, not loaded. The control extension is constructed against it and,
// as the checks show, becomes the frame's graphic control extension.
TEST(GIFDecoder, TransparentIndexOutsideTheTableWarns) {
    TGIFImage image;
    auto frame = std::make_unique<TGIFSubImage>(&image);
    frame->SetBounds(0, 0, 1, 1);
    frame->ColorMap().Add(RGBColor(1, 2, 3));
    frame->ColorMap().Add(RGBColor(4, 5, 6));
    auto control = std::make_unique<TGIFGraphicControlExtension>(*frame);
    std::vector<std::string> warnings;
    // The handler is installed after construction, so only warnings from the setter calls below
    // are recorded.
    image.OnWarning = [&](TGIFSeverity, const std::string& m) { warnings.push_back(m); };
    control->SetTransparentColorIndex(1);
    EXPECT_EQ(control->TransparentColorIndex(), 1);
    // Index 2 lies past the two-entry table, so the setter keeps 0 instead and warns once.
    control->SetTransparentColorIndex(2);
    EXPECT_EQ(control->TransparentColorIndex(), 0);
    EXPECT_EQ(warnings, std::vector<std::string>{"Invalid color index"});
    control->SetTransparent(true);
    EXPECT_TRUE(frame->HasTransparency());
    EXPECT_EQ(frame->GraphicControlExtension(), control.get());
    // Destroying the extension must detach it from the frame, which the next two checks confirm.
    control.reset();
    EXPECT_FALSE(frame->HasTransparency()) << "a transparent control extension takes its flag with it";
    EXPECT_EQ(frame->GraphicControlExtension(), nullptr);
}
