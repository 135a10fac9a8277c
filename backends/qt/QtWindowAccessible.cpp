/*
 * Answers Qt's questions about the window's children from the list that QtWindow keeps, read
 * afresh on each call, so a replaced announcement shows at once.
 */
#include "QtWindowAccessible.h"

#include "QtWindow.h"

QtWindowAccessible::QtWindowAccessible(QtWindow& window)
    : QAccessibleWidget(&window, QAccessible::Window), window_(window)
{
}

int QtWindowAccessible::childCount() const
{
    return static_cast<int>(window_.AccessibleChildren().size());
}

QAccessibleInterface* QtWindowAccessible::child(int index) const
{
    const auto& children = window_.AccessibleChildren();
    // Checked while still signed, since a negative index would convert to a huge one.
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return children[static_cast<std::size_t>(index)];
}

int QtWindowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto& children = window_.AccessibleChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* QtAccessibleFactory(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<QtWindow*>(object))
        return new QtWindowAccessible(*window);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}
