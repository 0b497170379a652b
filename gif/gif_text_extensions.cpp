/*
 * Reads and writes two GIF extensions: the plain text extension, whose 12-byte grid block comes
 * before its text sub-blocks, and the comment extension, which holds only text sub-blocks. Each
 * has a Class record whose factory makes that extension for a given frame. Save and load first let
 * TGIFExtension handle its own part, then the body follows. Text goes through WriteStrings and
 * ReadStrings, so a text longer than 255 bytes reads back as several strings.
 */
#include "gif/gif_text_extensions.h"

#include "gif/gif_utils.h"
#include "platform/byte_codec.h"

#include <algorithm>

const TGIFExtensionClass TGIFTextExtension::Class = {
    [](IGIFExtensionOwner& frame) -> std::unique_ptr<TGIFExtension> {
        return std::make_unique<TGIFTextExtension>(frame);
    }};

const TGIFExtensionClass TGIFCommentExtension::Class = {
    [](IGIFExtensionOwner& frame) -> std::unique_ptr<TGIFExtension> {
        return std::make_unique<TGIFCommentExtension>(frame);
    }};

void TGIFTextExtension::SaveToStream(TStream& stream) {
    TGIFExtension::SaveToStream(stream);
    // Byte 0 is the block size, 12; the other fields follow in the order LoadFromStream reads
    // them, 16-bit values little-endian, so a Left of 300 is written as 2C 01.
    std::uint8_t header[13] = {12};
    PutLe16(header + 1, static_cast<std::uint16_t>(Left));
    PutLe16(header + 3, static_cast<std::uint16_t>(Top));
    PutLe16(header + 5, static_cast<std::uint16_t>(GridWidth));
    PutLe16(header + 7, static_cast<std::uint16_t>(GridHeight));
    header[9] = static_cast<std::uint8_t>(CellWidth);
    header[10] = static_cast<std::uint8_t>(CellHeight);
    header[11] = static_cast<std::uint8_t>(ForegroundColorIndex);
    header[12] = static_cast<std::uint8_t>(BackgroundColorIndex);
    stream.Write(header, sizeof header);
    WriteStrings(stream, Text);
}

void TGIFTextExtension::LoadFromStream(TStream& stream) {
    TGIFExtension::LoadFromStream(stream);
    std::uint8_t size;
    ReadCheck(stream, &size, 1);
    // The block says its own size (12): a shorter one leaves the missing fields 0, a longer one is
    // read whole so that the text sub-blocks are found where they start.
    std::uint8_t grid[255] = {};
    ReadCheck(stream, grid, size);
    Left = GetLe16(grid);
    Top = GetLe16(grid + 2);
    GridWidth = GetLe16(grid + 4);
    GridHeight = GetLe16(grid + 6);
    CellWidth = grid[8];
    CellHeight = grid[9];
    ForegroundColorIndex = grid[10];
    BackgroundColorIndex = grid[11];
    Text = ReadStrings(stream);
}

void TGIFCommentExtension::SaveToStream(TStream& stream) {
    TGIFExtension::SaveToStream(stream);
    WriteStrings(stream, Text);
}

void TGIFCommentExtension::LoadFromStream(TStream& stream) {
    TGIFExtension::LoadFromStream(stream);
    Text = ReadStrings(stream);
}
