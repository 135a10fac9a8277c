#include "QtBackend.h"

#include "QtTimer.h"
#include "QtWindow.h"
#include "QtWindowAccessible.h"
#include "app/resources/MAINICON.xpm"
#include "components/TApplication.h"

#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sessionEndPipe[2] = {-1, -1};

void OnSessionSignal(int)
{
    const char byte = 0;
    [[maybe_unused]] const auto written = write(sessionEndPipe[1], &byte, 1);
}

} // namespace

QtBackend::QtBackend(int& argc, char** argv)
    : faceChoice_(std::async(std::launch::async, &QtFonts::ChooseFaces)), application_(argc, argv),
      fonts_(faceChoice_.get())
{
    // The form decides when the program ends, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    QAccessible::installFactory(QtAccessibleFactory);
    EndOnSessionSignals();
}

QtBackend::~QtBackend()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    for (int& end : sessionEndPipe) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

// A logout or shutdown sends SIGTERM or SIGHUP: the loop ends as at the session manager's quit
// request, without closing the form.
void QtBackend::EndOnSessionSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sessionEndPipe) != 0)
        return;
    sessionEnd_ = std::make_unique<QSocketNotifier>(sessionEndPipe[0], QSocketNotifier::Read);
    QObject::connect(sessionEnd_.get(), &QSocketNotifier::activated, [] { Application->Terminate(); });
    QObject::connect(&application_, &QGuiApplication::commitDataRequest, [] { Application->Terminate(); });
    std::signal(SIGTERM, OnSessionSignal);
    std::signal(SIGHUP, OnSessionSignal);
}

std::uint32_t QtBackend::TickCount()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
    return static_cast<std::uint32_t>(milliseconds);
}

void QtBackend::Beep(std::uint32_t)
{
    QApplication::beep();
}

std::unique_ptr<TNativeTimer> QtBackend::CreateTimer(std::function<void()> expired)
{
    return std::make_unique<QtTimer>(std::move(expired));
}

TSize QtBackend::MeasureText(const TFont& font, std::string_view text)
{
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {fonts_.Metrics(font).horizontalAdvance(qtext), font.Height};
}

void QtBackend::ShowError(const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::unique_ptr<TNativeWindow> QtBackend::CreateNativeWindow(TForm& form)
{
    // X11 takes the window's class from the application name when its first window is made.
    const QString title = QString::fromStdString(Application->Title());
    QCoreApplication::setApplicationName(title);
    auto window = std::make_unique<QtWindow>(form, fonts_, keyboard_);
    window->setWindowIcon(QPixmap(MAINICON));
    window->setWindowIconText(title);
    return window;
}

std::string QtBackend::ExecutablePath()
{
    return QCoreApplication::applicationFilePath().toStdString();
}

void QtBackend::RunLoop()
{
    QApplication::exec();
}

void QtBackend::Quit()
{
    // Not quit(): that closes every window first, which would run the form's close handler on
    // the session-end path.
    QApplication::exit(0);
}
