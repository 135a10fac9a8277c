#include "QtAnnouncementAccessible.h"

#include <QWidget>

QtAnnouncementAccessible::QtAnnouncementAccessible(QWidget& window) : window_(window) {}

void QtAnnouncementAccessible::Announce(const QString& said)
{
    said_ = said;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QWindow* QtAnnouncementAccessible::window() const
{
    return window_.windowHandle();
}

QAccessibleInterface* QtAnnouncementAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(&window_);
}

QString QtAnnouncementAccessible::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Name ? said_ : QString();
}

QAccessible::State QtAnnouncementAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = said_.isEmpty();
    return state;
}
