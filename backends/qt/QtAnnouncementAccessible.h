#pragma once

#include "QtWindowPartAccessible.h"
#include "components/backend/AnnouncementSlots.h"

#include <QTimer>

#include <cstddef>

// One slot of what the window announces, as a notification that screen readers speak each time
// it shows: Qt's bridge carries no text with a name or description change, but Orca speaks a
// notification from the object itself. Its text is the slot's; it hides again when the slot
// lets the text go.
class QtAnnouncementAccessible : public QtWindowPartAccessible {
public:
    QtAnnouncementAccessible(QWidget& window, const AnnouncementSlots& announcements, std::size_t slot);

    // The slot has just been given a new announcement.
    void Announced();

    QString text(QAccessible::Text kind) const override;
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    QString Said() const;
    void Withdraw();

    const AnnouncementSlots& slots_;
    std::size_t slot_;
    QTimer withdraw_;
};
