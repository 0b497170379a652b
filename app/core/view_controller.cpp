/*
 * Reads and changes the shell state behind the view commands, and builds the notation style from
 * the shell's choices and the session's current variant.
 */
#include "app/core/view_controller.h"

#include "app/core/application.h"
#include "app/core/window_layout.h"

TBoardSizeItem BoardSizeItemOf(int boardSizeSetting) {
    // A setting at or below 200 counts as Small and one of 10000 or more as Large; for example,
    // 480 is Average.
    if (boardSizeSetting <= MinBoardSize) return TBoardSizeItem::Small;
    if (boardSizeSetting >= LargeBoardRequest) return TBoardSizeItem::Large;
    return TBoardSizeItem::Average;
}

TViewController::TViewController(TApplication& app) : m_app(app) {}

bool TViewController::ToggleBoardReversed() {
    TShellState& shell = m_app.Shell();
    // Any nonzero value counts as turned and becomes 0, so the flag always ends as 0 or 1.
    shell.BoardReversed = shell.BoardReversed ? 0 : 1;
    return shell.BoardReversed != 0;
}

TBoardSizeItem TViewController::BoardSizeItem() const {
    return BoardSizeItemOf(m_app.Shell().BoardSizeSetting);
}

TNotationStyle TViewController::NotationStyle() const {
    const TShellState& shell = m_app.Shell();
    TNotationStyle style;
    style.variant = m_app.Session().CurrentVariant();
    style.fullNotation = shell.FullNotation;
    style.captureSeparator = shell.CaptureSeparator;
    return style;
}

void TViewController::SetNotation(const std::string& captureSeparator, bool fullNotation) {
    m_app.Shell().CaptureSeparator = captureSeparator;
    m_app.Shell().FullNotation = fullNotation;
}
