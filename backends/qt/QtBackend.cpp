#include "QtBackend.h"

#include "QtTimer.h"
#include "QtWindow.h"
#include "QtWindowAccessible.h"
#include "app/resources/MAINICON.xpm"
#include "components/TApplication.h"

#include <QMessageBox>

#include <ctime>

QtBackend::QtBackend(int& argc, char** argv)
    : faceChoice_(std::async(std::launch::async, &QtFonts::ChooseFaces)), application_(argc, argv),
      fonts_(faceChoice_.get()), sessionEnd_([] { Application->Terminate(); })
{
    // The form decides when the program ends, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    // Wayland's app id, which the desktop matches to the program's desktop entry.
    QGuiApplication::setDesktopFileName(HORUNEMA_APP_ID);
    QAccessible::installFactory(QtAccessibleFactory);
    // The session's end closes no form: the loop ends as at a logout's signal.
    QObject::connect(&application_, &QGuiApplication::commitDataRequest, [] { Application->Terminate(); });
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
