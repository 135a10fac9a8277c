#include "QtAnnouncementAccessible.h"

#include <chrono>

QtAnnouncementAccessible::QtAnnouncementAccessible(QWidget& window) : QtWindowPartAccessible(window)
{
    // Orca reads the text a little after the notification shows, later on a loaded machine.
    withdraw_.setInterval(std::chrono::seconds(15));
    withdraw_.setSingleShot(true);
    withdraw_.callOnTimeout([this] { Withdraw(); });
}

void QtAnnouncementAccessible::Announce(const QString& said)
{
    said_ = said;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    withdraw_.start();
}

void QtAnnouncementAccessible::Withdraw()
{
    said_.clear();
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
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
