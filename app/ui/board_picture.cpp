/*
 * Keeps one board-sized QImage and four piece pictures, each held twice: as given, and with a key
 * colour cleared to transparent. A full drawing runs DrawBoard, then Draw. Draw can first repaint
 * the margin, frame and edge labels through DrawBoardSquares, then paints every playing square
 * through DrawPiecesWith on one shared painter. The pieces start from built-in art and can be
 * replaced from files. A file is read as bytes and decoded under size limits, so a picture larger
 * than the board is refused. DrawBoard copies the shell's settings into a TBoardView and reads the
 * position under the session's lock.
 */
#include "app/ui/board_picture.h"

#include "app/core/board_geometry.h"
#include "app/core/game_session.h"
#include "app/core/piece_art.h"
#include "app/core/shell_state.h"
#include "platform/file_io.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QPainter>

#include <climits>
#include <vector>

namespace {
QColor ToQColor(std::uint32_t c) {
    const TRgb rgb = ColorToRgb(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Clears to fully transparent every pixel whose RGB equals that of the lower-left pixel. Alpha is
// left out of the comparison by forcing it to 0xFF on both sides. A null source gives a null
// result. The result is converted to premultiplied ARGB.
QImage MaskLowerLeft(const QImage& src) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return img;
    const QRgb key = img.pixel(0, img.height() - 1) | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

TBoardPicture::TBoardPicture() : m_image(BoardPictureSize, BoardPictureSize, QImage::Format_RGB32) {
    // The image starts black, and every piece slot gets built-in art. A piece is therefore never
    // drawn from an empty image, even when no file loads.
    m_image.fill(Qt::black);
    for (int i = 0; i < 4; ++i)
        SetPiecePicture(i, BuiltInPiecePicture(i));
}

QImage TBoardPicture::BuiltInPiecePicture(int index) {
    const std::vector<std::uint8_t> rgb = RenderPieceArt(index);
    QImage img(PieceArtSize, PieceArtSize, QImage::Format_RGB32);
    // RenderPieceArt gives packed RGB, three bytes a pixel, row after row from the top. Pixel (x,
    // y) starts at byte 3 * (y * PieceArtSize + x).
    for (int y = 0; y < PieceArtSize; ++y)
        for (int x = 0; x < PieceArtSize; ++x) {
            const std::uint8_t* p = &rgb[3 * (y * PieceArtSize + x)];
            img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
    return img;
}

QImage LoadPictureFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // Files larger than 64 << 20 bytes (64 MB) are not read at all.
    if (!ReadWholeFile(path, bytes, 64 << 20)) return {};
    return DecodePiecePicture(bytes.data(), bytes.size());
}

QImage DecodePiecePicture(const std::uint8_t* data, std::size_t size) {
    // fromRawData wraps the bytes without copying them. The caller's buffer is only used within
    // this call, and its size is kept within INT_MAX.
    if (!data || size == 0 || size > std::size_t(INT_MAX)) return {};
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A board-sized picture at 4 bytes a pixel is 3 MB; formats whose header gives no size are held
    // to that as well.
    reader.setAllocationLimit(8);
    // The header's size is checked before any decoding. A size that is not valid, from a format
    // whose header gives none, falls through to the allocation limit and to the check after
    // reading.
    const QSize announced = reader.size();
    if (announced.isValid() &&
        (announced.width() > BoardPictureSize || announced.height() > BoardPictureSize))
        return {};
    QImage img;
    if (!reader.read(&img)) return {};
    // The same limit checked on the decoded image, for readers that announced no size.
    if (img.width() > BoardPictureSize || img.height() > BoardPictureSize) return {};
    return img;
}

void TBoardPicture::SetPiecePicture(int index, const QImage& picture) {
    // Indices outside 0..3 and null pictures are ignored, so a failed decode never blanks a slot.
    if (index < 0 || index > 3 || picture.isNull()) return;
    m_pictures[index] = picture;
    m_masked[index] = MaskLowerLeft(picture);
}

int TBoardPicture::LoadPieceBitmaps(const std::array<std::string, 4>& files) {
    int loaded = 0;
    for (int i = 0; i < 4; ++i) {
        const QImage img = LoadPictureFile(files[i]);
        if (img.isNull()) continue; // a missing or damaged file must not leave the piece invisible
        SetPiecePicture(i, img);
        ++loaded;
    }
    return loaded;
}

void TBoardPicture::DrawBoardSquares(const TBoardView& view) {
    QPainter p(&m_image);
    // The whole image gets the dark colour. Light squares and pieces are painted over it later by
    // DrawPiecesWith.
    p.fillRect(m_image.rect(), ToQColor(view.dark));
    const QColor light = ToQColor(view.light);
    QPen pen(light);
    pen.setWidth(2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(38, 38), QPoint(843, 843)));
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const TBoardLabel& label : BoardLabels(view.variant, view.reversed)) {
        // A new font for each label, since each label carries its own size. For example, pointSize
        // 12 gives 12 * 96 / 72 = 16 pixels.
        QFont font("Arial");
        font.setBold(true);
        font.setPixelSize(label.pointSize * 96 / 72); // points at the screen's 96 dpi
        p.setFont(font);
        const QFontMetrics fm(font);
        // drawText places text by its baseline, so the font's ascent is added to put the label's
        // top at label.y.
        p.drawText(QPoint(label.x, label.y + fm.ascent()), QString::fromStdString(label.text));
    }
}

void TBoardPicture::DrawPieces(const TBoardView& view, int square, int value, bool highlighted) {
    QPainter p(&m_image);
    DrawPiecesWith(p, view, square, value, highlighted);
}

void TBoardPicture::DrawPiecesWith(QPainter& p, const TBoardView& view, int square, int value,
                                   bool highlighted) {
    // SquareCells gives the playing cell and the light cell beside it, both on row y with side
    // `size`. Both are repainted, so a piece that has moved leaves no trace.
    const TSquareCells c = SquareCells(square, view.variant, view.reversed);
    const int s = c.size;
    p.fillRect(c.darkX, c.y, s, s, ToQColor(view.dark));
    p.fillRect(c.lightX, c.y, s, s, ToQColor(view.light));
    // The red inset, 10 pixels in from each edge, is drawn only when the square is flagged, the
    // view is in play mode and highlighting is on.
    if (highlighted && view.playMode && view.highlight)
        p.fillRect(c.darkX + 10, c.y + 10, s - 20, s - 20, QColor(255, 0, 0));
    const int pic = PiecePictureOf(value, view.variant);
    // A negative index means the value has no piece picture in this variant, so only the cells are
    // painted.
    if (pic >= 0) {
        const int d = PieceInset(view.variant);
        p.drawImage(c.darkX + d, c.y + d, m_masked[pic]);
    }
}

void TBoardPicture::Draw(const TBoardView& view, const TBoard& board,
                         const std::array<bool, MaxSquares + 1>& flags, bool withFrame) {
    if (withFrame) DrawBoardSquares(view);
    const int squares = SquaresOf(view.variant);
    QPainter p(&m_image); // one painter for the whole position: the timer redraws it often
    // Squares are numbered from 1 to the variant's count. board and flags use the same numbering,
    // which is why flags has MaxSquares + 1 entries.
    for (int sq = 1; sq <= squares; ++sq)
        DrawPiecesWith(p, view, sq, board[sq], flags[sq]);
}

void DrawBoard(TBoardPicture& picture, const TGameSession& session, const TShellState& shell, bool withFrame,
               const std::function<void()>& repaint) {
    TBoardView view;
    view.variant = session.CurrentVariant();
    view.reversed = shell.BoardReversed != 0;
    view.playMode = shell.AnalysisMode == 0;
    view.highlight = shell.HighlightLastMove;
    view.dark = shell.DarkSquareColor;
    view.light = shell.LightSquareColor;
    {
        // The position and the last move's squares as one, whatever the engine thread does.
        TGameLock lock = session.Lock();
        picture.Draw(view, session.CurrentBoard(),
                     HighlightFlags(session.CurrentGame(lock), session.CurrentNode()), withFrame);
    }
    // The repaint runs after the lock's scope has ended, so the lock is not held while the window
    // paints.
    if (repaint) repaint();
}
