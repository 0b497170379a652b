#include "app/ui/jpeg_image.h"

#include "platform/file_io.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {
// The largest picture read, in pixels a side.
constexpr JDIMENSION MaxSide = 8192;
// What libjpeg may hold at once for a picture stored in several scans (progressive): the
// coefficients of the whole picture. More than this is refused rather than swapped out.
constexpr long MaxWorkingMemory = 256L << 20;

struct TJpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {} // warnings of a readable picture are not shown

// The 8 x 8 blocks of all components that the header announces.
std::uint64_t BlockCount(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks;
}
} // namespace

QImage DecodeJpeg(const std::uint8_t* data, std::size_t size, QString* error) {
    if (!data || size < 4) {
        if (error) *error = "Not a JPEG picture";
        return {};
    }
    jpeg_decompress_struct info{};
    TJpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    // On the heap behind a volatile pointer: locals changed after setjmp are not reliable after
    // the jump back.
    QImage* volatile image = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error) *error = QString::fromLatin1(err.message);
        return {};
    }
    const auto refuse = [&err](const char* why) {
        std::snprintf(err.message, sizeof err.message, "%s", why);
        std::longjmp(err.jump, 1);
    };
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MaxWorkingMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header alone decides what is allocated: judge it before anything is. Huffman coding
    // spends at least one bit on every block, so a picture cannot have more blocks than its
    // remaining bits (arithmetic coding can spend less: only the size limit holds there).
    if (info.image_width > MaxSide || info.image_height > MaxSide)
        refuse("JPEG picture larger than 8192 pixels a side");
    if (!info.arith_code && BlockCount(info) > std::uint64_t(info.src->bytes_in_buffer) * 8)
        refuse("JPEG picture larger than its data");
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width > MaxSide || info.output_height > MaxSide)
        refuse("JPEG picture in a form that is not read");
    image = new QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                       QImage::Format_RGB888);
    if (image->isNull()) refuse("Not enough memory for the JPEG picture");
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = *image;
    delete image;
    return result;
}

QImage LoadJpegFile(const QString& path, QString* error) {
    std::vector<std::uint8_t> bytes;
    // A regular file only: a FIFO would block the open, /dev/zero never end.
    if (const TIoStatus s = ReadWholeFile(QFile::encodeName(path).toStdString(), bytes, 64 << 20); !s) {
        if (error) *error = QString::fromStdString(s.Message());
        return {};
    }
    return DecodeJpeg(bytes.data(), bytes.size(), error);
}
