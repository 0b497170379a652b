/*
 * Draws the main window's game panel: a header band with the players' names and the tournament,
 * and below it the laid-out move tree, one row of items per line. DoBuildGameTree measures text
 * through a font adapter and has TGameTreeLayout place every item; it then sizes the scroll bar
 * and scrolls the current move into view. All drawing happens in paintEvent through PaintPanel,
 * while ShowGameTree and RewriteHeader only ask Qt to repaint. The scroll bar's value is the first
 * line shown, capped at m_highestFirstLine. Clicks map back to nodes through the same line
 * arithmetic.
 */
#include "app/ui/game_panel.h"

#include "platform/codepage.h"

#include <QFontMetrics>

#include <QPainter>
#include <QScrollBar>
#include <array>

namespace {
// Pixels above the tree area; line positions and clicks are measured from this edge.
constexpr int HeaderHeight = 60;
constexpr int LeftMargin = 10;

QString FromCp1251(const std::string& text) {
    return QString::fromStdString(Cp1251ToUtf8(text));
}

// Widths measured with the panel's fonts, as the sum of the characters' advances: shaping every
// head of every comment would cost far more than a timer tick on a long game.
class TFontMetricsAdapter : public TTextMetrics {
  public:
    explicit TFontMetricsAdapter(const QFont (&fonts)[4])
        : m_metrics{QFontMetrics(fonts[0]), QFontMetrics(fonts[1]), QFontMetrics(fonts[2]),
                    QFontMetrics(fonts[3])} {
        for (auto& row : m_advance)
            row.fill(-1);
    }
    int TextWidth(const std::string& text, std::uint8_t kind) const override {
        // The four kinds index the fonts; any other kind is measured with font 1.
        const int k = kind < 4 ? kind : 1;
        int width = 0;
        for (const char c : text) {
            // Advances are cached per kind and byte, with -1 meaning not yet measured; the cache
            // lives only for one DoBuildGameTree call.
            int& advance = m_advance[k][static_cast<unsigned char>(c)];
            if (advance < 0)
                advance = m_metrics[k].horizontalAdvance(
                    QChar(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)))));
            width += advance;
        }
        return width;
    }

  private:
    QFontMetrics m_metrics[4];
    mutable std::array<std::array<int, 256>, 4> m_advance;
};
} // namespace

TGamePanel::TGamePanel(QWidget* owner) : QWidget(owner), m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setObjectName("GamePanel");
    m_scrollBar->setObjectName("ScrollBar");
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // 16 pixels wide along the right edge, from y 61 down to 1 pixel above the bottom; resizeEvent
    // repeats this.
    m_scrollBar->setGeometry(width() - 16, 61, 16, std::max(0, height() - 62));
    m_scrollBar->hide();
    // Any scroll just repaints; FirstLineShown reads the new value during painting.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { ShowGameTree(true); });
}

void TGamePanel::SetNames(const QString& text) {
    m_names = text;
    RewriteHeader();
}

void TGamePanel::SetTournament(const QString& text) {
    m_tournament = text;
    RewriteHeader();
}

void TGamePanel::ReadGameHeader(const TGame& g) {
    m_names = FromCp1251(HeaderNames(g));
    m_tournament = FromCp1251(HeaderTournament(g));
    RewriteHeader();
}

QFont TGamePanel::FontOf(std::uint8_t kind) const {
    QFont f = font();
    // Bold only for main-line moves and italic only for the italic kind; the other kinds use the
    // panel font as it is.
    f.setBold(kind == ikMainMove);
    f.setItalic(kind == ikItalic);
    return f;
}

int TGamePanel::LineHeight() const {
    // 2 pixels of spacing; PaintPanel fills each item's background 2 pixels short of the line,
    // which leaves that gap.
    return QFontMetrics(font()).height() + 2;
}

int TGamePanel::LinesPerPage() const {
    // Whole lines only. Example: height 300, header 60 and line height 16 give 240 / 16 = 15
    // lines.
    return std::max(0, (height() - HeaderHeight) / LineHeight());
}

int TGamePanel::FirstLineShown() const {
    if (m_scrollBar->isHidden()) return 0;
    // The scroll bar's maximum is lastLine, so its value can pass the last full page; the cap
    // keeps the last page filled.
    return std::min(m_scrollBar->value(), m_highestFirstLine);
}

void TGamePanel::DoBuildGameTree(const TGame& g) {
    const QFont fonts[4] = {FontOf(0), FontOf(1), FontOf(2), FontOf(3)};
    TFontMetricsAdapter metrics(fonts);
    m_layout.Build(g, metrics, m_style, width() - 27);
    // The scroll bar comes first so KeepCurrentMoveInView sees the new range and visibility.
    UpdateScrollBar();
    KeepCurrentMoveInView();
    ShowGameTree(true);
}

void TGamePanel::KeepCurrentMoveInView() {
    if (m_scrollBar->isHidden()) return;
    // The start position is shown with the first line.
    const int line = m_currentNode == 0 ? 0 : m_layout.LineOfNode(m_currentNode);
    // FirstLineShowing picks the new first line from the line to show, the current first line, the
    // page and the cap; if it is unchanged, nothing scrolls.
    const int first = FirstLineShowing(line, FirstLineShown(), LinesPerPage(), m_highestFirstLine);
    if (first != FirstLineShown()) m_scrollBar->setValue(first);
}

void TGamePanel::UpdateScrollBar() {
    const int lastLine = m_layout.LastLine();
    const int page = LinesPerPage();
    // Lines run from 0 to lastLine, which is lastLine + 1 lines; with page 15 and lastLine 14 all
    // of them fit and the scroll bar is hidden.
    if (page > lastLine) {
        m_scrollBar->hide();
        m_highestFirstLine = 0;
        return;
    }
    m_scrollBar->setPageStep(page);
    m_scrollBar->setMaximum(lastLine);
    m_scrollBar->show();
    m_highestFirstLine = lastLine - page + 1;
}

void TGamePanel::ShowGameTree(bool) {
    // Qt repaints whole regions, so every paint fills the area first.
    update();
}

void TGamePanel::RewriteHeader() {
    update(0, 0, width(), HeaderHeight);
}

int TGamePanel::GetMoveClick(int x, int y) const {
    // The header and its lower edge give 0, no move.
    if (y <= HeaderHeight) return 0;
    const int line = (y - HeaderHeight) / LineHeight() + FirstLineShown();
    return m_layout.NodeAt(x, line);
}

void TGamePanel::PaintPanel(QPainter& p, bool clear) const {
    const QColor face = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::WindowText);
    // Header band.
    p.fillRect(1, 1, width() - 2, 50, face);
    QFont bold = font();
    bold.setBold(true);
    // A font sized in pixels reports a point size of -1 and keeps its size.
    if (bold.pointSize() > 0) bold.setPointSize(bold.pointSize() + 2);
    p.setPen(text);
    p.setFont(bold);
    p.drawText(QRect(0, 6, width(), QFontMetrics(bold).height()), Qt::AlignHCenter | Qt::AlignTop, m_names);
    QFont italic = font();
    italic.setItalic(true);
    p.setFont(italic);
    p.drawText(QRect(0, 31, width(), QFontMetrics(italic).height()), Qt::AlignHCenter | Qt::AlignTop,
               m_tournament);

    // Tree area.
    const QRect area(LeftMargin, HeaderHeight, width() - LeftMargin - 1, height() - HeaderHeight - 1);
    // Only the tree area is cleared here; the header band is filled on every paint above.
    if (clear) p.fillRect(area, face);
    // Clipping keeps items that run past the right edge or onto a partial last line inside the
    // area.
    p.setClipRect(area);
    const int lineHeight = LineHeight();
    const int first = FirstLineShown();
    const int page = LinesPerPage();
    const auto& items = m_layout.Items();
    const int ascent = QFontMetrics(font()).ascent();
    // Starts at the first item of the first shown line and relies on items being in line order,
    // stopping at the first item beyond the page.
    for (std::size_t i = m_layout.FirstItemOnLine(first); i < items.size() && items[i].line < first + page;
         ++i) {
        const TDisplayItem& item = items[i];
        const QFont f = FontOf(item.kind);
        const QString s = FromCp1251(item.text);
        const int x = area.left() + item.xStart;
        const int y = area.top() + (item.line - first) * lineHeight;
        // The drawn width is measured on the whole string, so it can differ slightly from the
        // layout's summed advances.
        const int w = QFontMetrics(f).horizontalAdvance(s);
        QColor pen = text;
        QColor back = face;
        // Node 0 marks items with no move, so they are never highlighted, even when the current
        // node is 0.
        if (item.node != 0 && item.node == m_currentNode) {
            pen = Qt::white;
            back = QColor(128, 128, 128);
        } else if (item.kind == ikComment) {
            pen = QColor(96, 96, 96);
        }
        p.fillRect(x, y, w, lineHeight - 2, back);
        p.setFont(f);
        p.setPen(pen);
        p.drawText(x, y + ascent, s);
    }
    p.setClipping(false);
}

void TGamePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPanel(p, true);
}

void TGamePanel::resizeEvent(QResizeEvent*) {
    m_scrollBar->setGeometry(width() - 16, 61, 16, std::max(0, height() - 62));
}
