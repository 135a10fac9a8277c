/*
 * Answers a screen reader's questions about a painted label from the label itself, so nothing
 * shown can go stale. The one copy kept is told_, the caption last announced, which CaptionChanged
 * compares with the present one to word the next event. The label and window are held by reference
 * and must outlive this object.
 */
#include "QtLabelAccessible.h"

#include "components/TLabel.h"

#include <QWidget>

QtLabelAccessible::QtLabelAccessible(const TLabel& label, QWidget& window)
    : QtWindowPartAccessible(window), label_(label), told_(Caption())
{
}

QString QtLabelAccessible::Caption() const
{
    return QString::fromStdString(label_.Caption());
}

void QtLabelAccessible::CaptionChanged()
{
    // Leaving here keeps told_ as it was, so the next announced change is measured from the text
    // last sent.
    if (!label_.Announcement || !QAccessible::isActive())
        return;
    const QString caption = Caption();
    // Qt doesn't take the event over; the temporary owns it until the call is done.
    QAccessible::updateAccessibility(ChangeEvent(this, told_, caption).get());
    told_ = caption;
}

std::unique_ptr<QAccessibleEvent> QtLabelAccessible::ChangeEvent(QAccessibleInterface* label, const QString& before,
                                                                 const QString& after)
{
    // From "12" to "123" inserts "3" at offset 2; an unchanged caption fails the size test and
    // goes as an update.
    if (after.startsWith(before) && after.size() > before.size())
        return std::make_unique<QAccessibleTextInsertEvent>(label, static_cast<int>(before.size()),
                                                            after.mid(before.size()));
    return std::make_unique<QAccessibleTextUpdateEvent>(label, 0, before, after);
}

QString QtLabelAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return {};
    return label_.AccessibleName().empty() ? Caption() : QString::fromStdString(label_.AccessibleName());
}

QRect QtLabelAccessible::rect() const
{
    return {window_.mapToGlobal(QPoint(label_.Left(), label_.Top())), QSize(label_.Width(), label_.Height())};
}

QAccessible::State QtLabelAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !window_.isVisible();
    return state;
}

void* QtLabelAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two bases, the text interface's address differs from this object's
    // own.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

void QtLabelAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString QtLabelAccessible::text(int startOffset, int endOffset) const
{
    const QString caption = Caption();
    // A negative or too large end means the caption's end: of "abcd", 1 to -1 gives "bcd".
    if (endOffset < 0 || endOffset > caption.size())
        endOffset = static_cast<int>(caption.size());
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return caption.mid(startOffset, endOffset - startOffset);
}

int QtLabelAccessible::characterCount() const
{
    return static_cast<int>(Caption().size());
}

QRect QtLabelAccessible::characterRect(int) const
{
    return rect();
}

int QtLabelAccessible::offsetAtPoint(const QPoint&) const
{
    return -1;
}

QString QtLabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
