#include "backends/qt/QtBackend.h"
#include "backends/qt/QtLabelAccessible.h"
#include "backends/qt/QtTimer.h"
#include "components/backend/AnnouncementSlots.h"
#include "components/ReadableText.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "drill/Unit4.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <thread>

namespace {

// The real window on Qt's offscreen platform.
class QtWindowTest : public testing::Test {
protected:
    QtWindowTest()
    {
        application.CreateForm(Form1);
        Form1->Show();
        window = QApplication::topLevelWidgets().value(0);
        button = window ? window->findChild<QPushButton*>() : nullptr;
    }

    static int argc;
    static char* argv[];
    QtBackend backend{argc, argv};
    TScreen screen;
    TApplication application{backend};
    QWidget* window = nullptr;
    QPushButton* button = nullptr;
};

int QtWindowTest::argc = 1;
char* QtWindowTest::argv[] = {const_cast<char*>("horunema"), nullptr};

TEST_F(QtWindowTest, IsAFixedDialogAtItsDesignedPlaceWithOnlyACloseButton)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), QPoint(192, 107));
    EXPECT_EQ(window->size(), QSize(336, 207));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    // The native window, which the window manager reads: no window menu either.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_FALSE(window->windowHandle()->flags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ホルネマ"));
    EXPECT_EQ(window->windowIconText().toStdString(), Application->Title());
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(QtWindowTest, RefusesToBeMaximizedOrFullScreen)
{
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        window->setWindowState(state);
        EXPECT_EQ(window->windowState(), Qt::WindowNoState) << state;
        EXPECT_EQ(window->size(), QSize(336, 207)) << state;
    }
}

TEST_F(QtWindowTest, TheAlphabetLinesUseOneFixedPitchFaceTwelvePixelsALetter)
{
    EXPECT_EQ(Form1->Label3->Width(), 312);
    EXPECT_EQ(Form1->Label3->Height(), 24);
    EXPECT_EQ(Form1->Label1->Height(), 12);
    const QFont font = button->font(); // the window's proportional face, on the button
    EXPECT_EQ(QFontInfo(font).pixelSize(), 12);

    QtFonts fonts;
    const QFontMetrics& alphabet = fonts.Metrics(Form1->Label3->Font());
    for (const QChar letter : QStringLiteral("AIMWZ"))
        EXPECT_EQ(alphabet.horizontalAdvance(letter), 12) << letter.toLatin1();
    EXPECT_EQ(fonts.Font(Form1->Label4->Font()).family(), fonts.Font(Form1->Label3->Font()).family());
}

// Whatever the locale calls the faces: the text in the proportional one, the alphabet in the
// fixed-pitch one, each measuring as that face does.
TEST_F(QtWindowTest, EachLineIsDrawnInItsOwnFaceAndWidth)
{
    QtFonts fonts;
    const struct {
        const char* name;
        const TLabel* label;
        const char* face;
    } lines[] = {
        {"instruction", Form1->Label1, "IPAPGothic"}, {"time caption", Form1->Label5, "IPAPGothic"},
        {"time", Form1->Label2, "IPAPGothic"},        {"reference", Form1->Label3, "IPAGothic"},
        {"progress", Form1->Label4, "IPAGothic"},
    };
    for (const auto& line : lines) {
        QFont expected(QString::fromUtf8(line.face));
        expected.setPixelSize(line.label->Font().Height);
        const QFont& drawn = fonts.Font(line.label->Font());
        EXPECT_EQ(QFontInfo(drawn).family().toStdString(), QFontInfo(expected).family().toStdString()) << line.name;
        EXPECT_EQ(line.label->Width(),
                  QFontMetrics(expected).horizontalAdvance(QString::fromStdString(line.label->Caption())))
            << line.name;
    }
    EXPECT_EQ(QFontInfo(button->font()).family().toStdString(),
              QFontInfo(QFont(QStringLiteral("IPAPGothic"))).family().toStdString());
}

TEST_F(QtWindowTest, TheBandIsAsWideAsTheLettersTyped)
{
    Form1->Label4->SetCaption("");
    EXPECT_EQ(Form1->Label4->Width(), 12); // one blank
    Form1->Label4->SetCaption("ABC");
    EXPECT_EQ(Form1->Label4->Width(), 36);
}

// How many pixels of `rect` in `picture` are exactly `color`.
int PixelsOf(const QImage& picture, const QRect& rect, QColor color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += picture.pixelColor(x, y) == color;
    }
    return count;
}

// The contrast of the pixel of `rect` that stands out most from `face`: a small caption's strokes
// are smoothed, and only their cores have the text's colour.
double StrongestContrast(const QImage& picture, const QRect& rect, QColor face)
{
    double strongest = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            strongest = std::max(strongest, ContrastRatio(picture.pixel(x, y) & 0xffffff, face.rgb() & 0xffffff));
    }
    return strongest;
}

// Whatever colours the desktop hands over, each text is painted readable on its face, START's
// caption too, at start-up and when they change; the progress line stays blue on white.
TEST_F(QtWindowTest, EveryTextReadsOnItsFaceInAnyPalette)
{
    const QPalette original = QApplication::palette();
    const struct {
        const char* name;
        QColor face;
        QColor text;
        QColor painted;
    } rows[] = {
        {"readable: the user's", QColor(QRgb{0xf6f5f4}), QColor(QRgb{0x2e3436}), QColor(QRgb{0x2e3436})},
        {"dark text on a dark face", QColor(QRgb{0x212121}), QColor(QRgb{0x2e3436}), QColor(QRgb{0xffffff})},
        {"white on a light grey", QColor(QRgb{0xc0c0c0}), QColor(QRgb{0xffffff}), QColor(QRgb{0x000000})},
        {"light on dark: the user's", QColor(QRgb{0x2c2c2c}), QColor(QRgb{0xf7f7f7}), QColor(QRgb{0xf7f7f7})},
    };
    for (const auto& row : rows) {
        QPalette palette(row.face, row.face);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(role, row.text);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents(); // the change reaches the widgets as an event
        const QImage picture = window->grab().toImage();
        const QRect reference(8, 96, 312, 24);
        const QRect progress(8, 128, 312, 24);
        EXPECT_GT(PixelsOf(picture, reference, row.painted), 100) << row.name;
        EXPECT_GT(PixelsOf(picture, progress, QColor(QRgb{0x0000ff})), 100) << row.name;
        EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), row.painted) << row.name;
        EXPECT_EQ(button->palette().color(QPalette::Inactive, QPalette::ButtonText), row.painted) << row.name;
        EXPECT_EQ(button->palette().color(QPalette::Button), row.face) << row.name << ": the face is the user's";
        const QImage caption = button->grab().toImage();
        EXPECT_GE(StrongestContrast(caption, caption.rect().adjusted(4, 4, -4, -4), row.face), 4.5) << row.name;
    }
    QApplication::setPalette(original);
}

TEST_F(QtWindowTest, QtFocusFollowsTheForm)
{
    // The offscreen window is never active, so Qt only records where its focus is: the widget it
    // restores on activation.
    Form1->HandleActivate();
    EXPECT_EQ(window->focusWidget(), button);
    Form1->Button1->SetEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(window->focusWidget(), window);
}

TEST_F(QtWindowTest, ScreenReadersSeeEachPartByNameAndRoleAndReadItsText)
{

    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    const struct {
        QAccessible::Role role;
        const char* name;
    } expected[] = {
        {QAccessible::StaticText, "説明"},
        {QAccessible::StaticText, "掛かった時間（秒）"},
        {QAccessible::StaticText, "お手本"},
        {QAccessible::StaticText, "入力した文字"},
        {QAccessible::StaticText, "掛かった時間："},
        {QAccessible::StaticText, "秒"},
        {QAccessible::Button, "START"},
    };
    // Then the notifications of what the window announces.
    ASSERT_GT(root->childCount(), static_cast<int>(std::size(expected)));
    EXPECT_EQ(root->child(static_cast<int>(std::size(expected)))->role(), QAccessible::Notification);
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        QAccessibleInterface* child = root->child(i);
        EXPECT_EQ(child->role(), expected[i].role) << i;
        EXPECT_EQ(child->text(QAccessible::Name).toStdString(), expected[i].name) << i;
        EXPECT_EQ(root->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), root);
    }
    QAccessibleTextInterface* progress = root->child(3)->textInterface();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->text(0, -1), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

    Form1->Label2->SetCaption("  0.10");
    EXPECT_EQ(root->child(1)->textInterface()->text(0, -1), QStringLiteral("  0.10"));
}

// The window's accessible parts are there from its start: what it announces before any tool has
// looked inside reaches a notification, the one shown, and a tool gets the same parts each time.
TEST_F(QtWindowTest, AnAnnouncementBeforeAnyToolLookedInsideReachesANotification)
{
    Form1->Label4->SetCaption(""); // as START does
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    constexpr int kParts = 7; // six labels and START
    ASSERT_GT(root->childCount(), kParts);
    std::vector<std::string> shown;
    for (int i = kParts; i < root->childCount(); ++i) {
        QAccessibleInterface* notification = root->child(i);
        EXPECT_EQ(notification->role(), QAccessible::Notification);
        EXPECT_EQ(root->child(i), notification);
        if (!notification->state().invisible)
            shown.push_back(notification->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(shown, std::vector<std::string>{"開始"});
}

// A reader that keeps the names it has read (Debian 13's Orca) would speak a slot's old text again
// if the slot's notification came back with a new one: each announcement shows a notification of
// its own, in its slot of the window, with one event and its own text.
TEST_F(QtWindowTest, EachAnnouncementShowsANotificationOfItsOwn)
{
    struct Shown {
        QAccessible::Event event;
        QAccessible::Id id;
        std::string name;
    };
    static std::vector<Shown> events;
    events.clear();
    // As a reader makes it: Qt 6.4 hands no event to the handler otherwise.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    platform->setActive(true);
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        QAccessibleInterface* part = event->accessibleInterface();
        if (part && part->role() == QAccessible::Notification)
            events.push_back({event->type(), QAccessible::uniqueId(part), part->text(QAccessible::Name).toStdString()});
    });
    Form1->Label2->Announcement = [](const std::string&, const std::string& after) { return after; };
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    constexpr int kParts = 7; // six labels and START, then the slots
    std::vector<QAccessible::Id> shown;
    for (std::size_t i = 0; i <= AnnouncementSlots::kSlots; ++i) { // the last takes the first slot again
        const std::string said = "announcement " + std::to_string(i);
        events.clear();
        Form1->Label2->SetCaption(said);
        EXPECT_EQ(events.size(), 1u) << said;
        if (events.size() != 1)
            continue;
        EXPECT_EQ(events[0].event, QAccessible::ObjectShow) << said;
        EXPECT_EQ(events[0].name, said);
        const int slot = kParts + static_cast<int>(i % AnnouncementSlots::kSlots);
        EXPECT_EQ(QAccessible::uniqueId(root->child(slot)), events[0].id) << said;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), events[0].id), 0)
            << said << " came back in an old notification";
        shown.push_back(events[0].id);
    }
    QAccessible::installUpdateHandler(nullptr);
    platform->setActive(false);
}

TEST_F(QtWindowTest, TypingIsAnnouncedAsAnInsertionAndARestartAsAnUpdate)
{
    QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(window)->child(3);
    const auto typed = QtLabelAccessible::ChangeEvent(progress, QStringLiteral("AB"), QStringLiteral("ABC"));
    ASSERT_EQ(typed->type(), QAccessible::TextInserted);
    EXPECT_EQ(static_cast<QAccessibleTextInsertEvent&>(*typed).changePosition(), 2);
    EXPECT_EQ(static_cast<QAccessibleTextInsertEvent&>(*typed).textInserted(), QStringLiteral("C"));

    const auto restarted = QtLabelAccessible::ChangeEvent(progress, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), {});
    ASSERT_EQ(restarted->type(), QAccessible::TextUpdated);
    EXPECT_EQ(static_cast<QAccessibleTextUpdateEvent&>(*restarted).textRemoved(),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

// A logout ends the program without the form's close handler: a run in progress keeps its timer.
TEST_F(QtWindowTest, TheSessionEndingEndsTheLoopWithoutClosingTheForm)
{
    Form1->Button1Click(*Form1);
    ASSERT_TRUE(Form1->Timer1->Enabled());
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    application.Run();
    EXPECT_TRUE(Form1->Timer1->Enabled()) << "the close handler ran";
}

TEST(QtTimer, IsPreciseAndEnablingStartsAFreshInterval)
{
    int argc = 1;
    char* argv[] = {const_cast<char*>("horunema"), nullptr};
    QApplication application(argc, argv);
    QtTimer timer([] {});
    EXPECT_EQ(timer.Timer().timerType(), Qt::PreciseTimer);
    ASSERT_TRUE(timer.Start(100));
    EXPECT_EQ(timer.Timer().interval(), 100);
    EXPECT_TRUE(timer.Timer().isActive());
    // Half the interval gone; a restart must not leave the old remainder.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_TRUE(timer.Start(100));
    EXPECT_GT(timer.Timer().remainingTime(), 60);
    timer.Stop();
    EXPECT_FALSE(timer.Timer().isActive());
}

} // namespace
