/*
 * Ties a notification's showing and hiding to a text kept elsewhere: name and state read the slot
 * afresh at each query. Announced sends the show event and starts a one-shot timer, whose expiry
 * sends the hide event. The slots are held by reference and must outlive this object.
 */
#include "QtAnnouncementAccessible.h"

#include "components/SystemCalls.h"

#include <chrono>

QtAnnouncementAccessible::QtAnnouncementAccessible(QWidget& window, const AnnouncementSlots& announcements,
                                                   std::size_t slot)
    : QtWindowPartAccessible(window), slots_(announcements), slot_(slot)
{
    withdraw_.setInterval(std::chrono::milliseconds(AnnouncementSlots::kReadableMs));
    withdraw_.setTimerType(Qt::PreciseTimer);
    withdraw_.setSingleShot(true);
    withdraw_.callOnTimeout([this] { Withdraw(); });
}

void QtAnnouncementAccessible::Announced()
{
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // Starting a running timer restarts it, so a newer announcement puts off the hide event of the
    // one before.
    withdraw_.start();
}

void QtAnnouncementAccessible::Withdraw()
{
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
}

QString QtAnnouncementAccessible::Said() const
{
    return QString::fromStdString(slots_.Text(slot_, GetTickCount()));
}

QString QtAnnouncementAccessible::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Name ? Said() : QString();
}

QAccessible::State QtAnnouncementAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = Said().isEmpty();
    return state;
}
