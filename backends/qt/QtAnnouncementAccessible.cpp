#include "QtAnnouncementAccessible.h"

QtAnnouncementAccessible::QtAnnouncementAccessible(QWidget& window) : QtWindowPartAccessible(window) {}

void QtAnnouncementAccessible::Announce(const QString& said)
{
    said_ = said;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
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
