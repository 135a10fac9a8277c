#pragma once

#include <QAccessibleWidget>

class QtWindow;

// The window with its painted labels as children beside its real widgets (the button), in the
// order of the form's controls.
class QtWindowAccessible : public QAccessibleWidget {
public:
    explicit QtWindowAccessible(QtWindow& window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QtWindow& window_;
};

// Lets Qt's accessibility find QtWindowAccessible for our windows.
QAccessibleInterface* QtAccessibleFactory(const QString& className, QObject* object);
