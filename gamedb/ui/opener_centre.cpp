#include "gamedb/ui/opener_centre.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QWidget* Shown(QWidget* candidate, const QWidget& window) {
    if (!candidate) return nullptr;
    QWidget* w = candidate->window();
    return w != &window && w->isVisible() && !w->isMinimized() ? w : nullptr;
}

QMargins FrameOf(const QWidget* w) {
    return w && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
}

// Places the window each time it is shown, before it is mapped, so it never appears elsewhere first.
class TOpenerCentre final : public QObject {
  public:
    explicit TOpenerCentre(QWidget& window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous show is the window system's (a window brought back): it stays where it is.
        if (watched == &m_window && event->type() == QEvent::Show && !event->spontaneous())
            CentreOn(m_window, OpenerOf(m_window));
        return false;
    }

  private:
    QWidget& m_window;
};

} // namespace

QWidget* OpenerOf(const QWidget& window) {
    if (QWidget* w = Shown(QApplication::activeModalWidget(), window)) return w;
    if (QWidget* w = Shown(QApplication::activeWindow(), window)) return w;
    return Shown(window.parentWidget(), window);
}

void CentreOn(QWidget& window, const QWidget* opener) {
    const QScreen* screen = opener ? opener->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The size it will show at, with the texts set while it was hidden (not every control tells its
    // layout of those).
    if (QLayout* l = window.layout()) {
        l->invalidate();
        l->activate();
    }
    // A window not framed yet takes the frame of its opener: the same window manager draws both.
    QMargins frame = FrameOf(&window);
    if (frame.isNull()) frame = FrameOf(opener);
    const QSize outer = window.size().grownBy(frame);
    const QPoint centre = opener ? opener->frameGeometry().center() : area.center();
    const int x = std::clamp(centre.x() - outer.width() / 2, area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(centre.y() - outer.height() / 2, area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    // The client area is placed, not the frame: a window not framed yet would otherwise be framed
    // below the point given.
    window.setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), window.size()));
}

void CentreOnOpener(QWidget& window) {
    window.installEventFilter(new TOpenerCentre(window));
}
