/*
 * Finds a part's native window and accessible parent through its containing widget.
 */
#include "QtWindowPartAccessible.h"

#include <QWidget>

QWindow* QtWindowPartAccessible::window() const
{
    return window_.windowHandle();
}

QAccessibleInterface* QtWindowPartAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(&window_);
}
