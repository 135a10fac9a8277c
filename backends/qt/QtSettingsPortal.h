#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// The desktop's settings as its settings portal (org.freedesktop.portal.Settings) publishes them,
// on Wayland and on X alike: each value asked for, and each change while the program runs.
class QtSettingsPortal : public QObject {
    Q_OBJECT
public:
    using Changed = std::function<void(const QString& group, const QString& key, const QVariant& value)>;
    using Keys = std::vector<std::pair<QString, QString>>; // (namespace, key)

    // Changes of every key come to `changed`, from now on, each value as QtDBus decoded it: in a
    // QDBusVariant, or in more than one where a portal wraps it again.
    explicit QtSettingsPortal(Changed changed);

    // Asks for the values of `keys`, which come to `changed` as they are answered; a key the
    // portal lacks (or no portal) gives none. With `wait`, they have come when it returns: the
    // portal may first have to be started.
    void Read(const Keys& keys, bool wait);

private slots:
    void OnSettingChanged(const QDBusMessage& message);

private:
    Changed changed_;
};
