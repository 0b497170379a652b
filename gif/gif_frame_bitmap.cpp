/*
 * Renders a frame's palette indices into an 8-bit bitmap, either copied as they are or dithered to
 * the fixed cube. It adds a per-pixel mask for the transparent index when some pixel uses it.
 * Progress goes to the frame's owner every 32 rows.
 */
#include "gif/gif_frame_bitmap.h"

#include "gif/color_lookup.h"
#include "gif/ditherer.h"
#include "gif/gif_color_map.h"
#include "gif/gif_image_settings.h"
#include "gif/system_palettes.h"

TBitmap BuildFrameBitmap(const TFramePixels& frame, bool dither) {
    const int width = frame.width, height = frame.height;
    TBitmap bitmap(width, height, pf8bit);
    const TGIFColorMap& map = *frame.colors;
    // Dithering draws through the fixed 216-colour cube, one palette for every frame; without it the
    // frame's own colours are copied as they are.
    bitmap.SetPalette(dither ? NetscapePalette(pcNoCollapse) : map.ExportPalette());
    // With no pixel data or a zero size, the bitmap keeps its size and palette, with every pixel 0
    // and no mask.
    if (!frame.data || width == 0 || height == 0) return bitmap;

    const int transparent = frame.transparent;
    std::vector<std::uint8_t> mask;
    // The mask is built only for a transparent index of 0 or above; a negative index never equals
    // a byte, so maskRow is never touched then.
    if (transparent >= 0) mask.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    bool masked = false;
    TNetscapeColorLookup lookup;
    TFloydSteinbergDitherer ditherer(width, lookup);
    for (int y = 0; y < height; ++y) {
        // y * 100 / height gives the percent done: row 32 of 128 reports 25.
        if (y % 32 == 0 && frame.owner) frame.owner->Progress(psRunning, y * 100 / height, "Rendering...");
        const std::uint8_t* src = frame.data + static_cast<std::size_t>(y) * width;
        std::uint8_t* dst = bitmap.ScanLine(y);
        std::uint8_t* maskRow = mask.empty() ? nullptr : mask.data() + static_cast<std::size_t>(y) * width;
        if (!dither) {
            std::copy(src, src + width, dst);
            if (maskRow)
                for (int x = 0; x < width; ++x)
                    if (src[x] == transparent) {
                        maskRow[x] = 1;
                        masked = true;
                    }
            continue;
        }
        // The ditherer walks rows in alternating directions; a transparent pixel is only masked.
        std::uint8_t r, g, b;
        // The loop ends when Column gives an x outside 0..width-1.
        for (int x = ditherer.Column(); x >= 0 && x < width; x = ditherer.Column()) {
            if (src[x] == transparent) {
                maskRow[x] = 1;
                masked = true;
                ditherer.Skip();
                continue;
            }
            const TGIFColor c = map.Entry(src[x]);
            dst[x] = static_cast<std::uint8_t>(ditherer.Dither(c.Red, c.Green, c.Blue, r, g, b));
        }
        ditherer.NextLine();
    }
    // A mask is set only when some pixel was transparent, so frames that use no transparent pixel
    // carry none.
    if (masked) bitmap.SetMask(std::move(mask));
    return bitmap;
}
