#pragma once

#include "QtWindowPartAccessible.h"

#include <QAccessible>

#include <memory>

class TLabel;

// A painted label as a screen reader sees it: static text whose name says what it is and whose
// text is its caption, read on demand through the text interface.
class QtLabelAccessible : public QtWindowPartAccessible, public QAccessibleTextInterface {
public:
    QtLabelAccessible(const TLabel& label, QWidget& window);

    // The caption changed: tells assistive technology how the text changed, when the label
    // announces its changes (what is said of them, the window announces).
    void CaptionChanged();
    // An appended tail is an insertion at the end; anything else replaces the text.
    static std::unique_ptr<QAccessibleEvent> ChangeEvent(QAccessibleInterface* label, const QString& before,
                                                         const QString& after);

    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface: read-only text, no caret, no selection.
    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QString Caption() const;

    const TLabel& label_;
    QString told_; // the caption as assistive technology was last told it
};
