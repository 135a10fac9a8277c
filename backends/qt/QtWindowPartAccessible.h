#pragma once

#include <QAccessibleInterface>

class QWidget;

// A part of a window that screen readers see but that has no widget and no children of its own:
// a painted label, an announcement.
class QtWindowPartAccessible : public QAccessibleInterface {
public:
    explicit QtWindowPartAccessible(QWidget& window) : window_(window) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QWidget& window_;
};
