#include "QtSettingsPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
// Long enough for the bus to start the portal and the portal its desktop's back end.
constexpr int kStartingPortalMs = 2000;

} // namespace

QtSettingsPortal::QtSettingsPortal(Changed changed) : changed_(std::move(changed))
{
    // The whole message: Qt 6.4 refuses a slot that takes the value as a QDBusVariant until the
    // type has been met once.
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                          SLOT(OnSettingChanged(QDBusMessage)));
}

void QtSettingsPortal::Read(const Keys& keys, bool wait)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // All asked before any answer is waited for: one round trip.
    std::vector<std::pair<QDBusPendingCall, std::pair<QString, QString>>> calls;
    for (const auto& [group, key] : keys) {
        QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
        read << group << key;
        calls.push_back({bus.asyncCall(read, kStartingPortalMs), {group, key}});
    }
    for (auto& [call, name] : calls) {
        const auto answer = [this, name = name](const QDBusPendingCall& answered) {
            const QDBusMessage reply = answered.reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                changed_(name.first, name.second, reply.arguments().first());
        };
        if (wait) {
            call.waitForFinished();
            answer(call);
            continue;
        }
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [answer](QDBusPendingCallWatcher* answered) {
            answer(*answered);
            answered->deleteLater();
        });
    }
}

void QtSettingsPortal::OnSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 3)
        changed_(arguments[0].toString(), arguments[1].toString(), arguments[2]);
}
