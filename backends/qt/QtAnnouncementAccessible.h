#pragma once

#include "QtWindowPartAccessible.h"

#include <QTimer>

// What the window has to say, as a notification that screen readers speak each time it shows:
// Qt's bridge carries no text with a name or description change, but Orca speaks a notification
// from the object itself. It hides again once a screen reader has had time to read it.
class QtAnnouncementAccessible : public QtWindowPartAccessible {
public:
    explicit QtAnnouncementAccessible(QWidget& window);

    void Announce(const QString& said);

    QString text(QAccessible::Text kind) const override;
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    void Withdraw();

    QString said_;
    QTimer withdraw_;
};
