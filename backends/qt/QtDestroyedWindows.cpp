/*
 * Watches native X events for destroyed windows and queues a close for the matching top-level
 * widget. The application object must exist before this one and outlast it.
 */
#include "QtDestroyedWindows.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

QtDestroyedWindows::QtDestroyedWindows()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QtDestroyedWindows::~QtDestroyedWindows()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool QtDestroyedWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by a client, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const xcb_window_t destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
    // The close is queued, so its handlers run from the event loop and not inside this filter.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Not winId(): that would make a native window for a widget that has none.
        if (window->testAttribute(Qt::WA_WState_Created) && window->internalWinId() == destroyed)
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
    return false;
}
