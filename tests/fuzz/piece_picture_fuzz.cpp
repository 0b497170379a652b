// Piece pictures: the files the user chooses for the four pieces, in any format Qt reads.
#include "app/core/board_geometry.h"
#include "app/ui/board_picture.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage image = DecodePiecePicture(data, size);
    if (!image.isNull() && (image.width() > BoardPictureSize || image.height() > BoardPictureSize))
        std::abort();
    return 0;
}
