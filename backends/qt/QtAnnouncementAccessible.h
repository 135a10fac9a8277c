#pragma once

#include <QAccessibleInterface>

class QWidget;

// What the window has to say, as a notification that screen readers speak each time it shows:
// Qt's bridge carries no text with a name or description change, but Orca speaks a notification
// from the object itself.
class QtAnnouncementAccessible : public QAccessibleInterface {
public:
    explicit QtAnnouncementAccessible(QWidget& window);

    void Announce(const QString& said);

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    QWidget& window_;
    QString said_;
};
