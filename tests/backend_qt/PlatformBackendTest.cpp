#include "components/Errors.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "components/backend/PlatformBackend.h"
#include "drill/Unit4.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The program as started by a user with no X display and no compositor, nor QT_QPA_PLATFORM:
// only the command line chooses.
class PlatformBackendTest : public testing::Test {
protected:
    PlatformBackendTest()
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
    }

    // Qt keeps argc and argv for the application's life.
    void CommandLine(std::vector<std::string> options)
    {
        arguments = {"horunema"};
        argv.clear();
        arguments.insert(arguments.end(), options.begin(), options.end());
        // The pointers lead into the strings themselves, so the list must be complete by now: a
        // later insertion could move the strings and leave argv dangling.
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // The closing null is not counted in argc: "-platform offscreen" gives argc 3 and four
        // pointers.
        argv.push_back(nullptr);
        argc = static_cast<int>(arguments.size());
    }

    std::vector<std::string> arguments;
    std::vector<char*> argv;
    int argc = 0;
};

TEST_F(PlatformBackendTest, ShowsItsWindowOnThePlatformQtsOptionNames)
{
    CommandLine({"-platform", "offscreen"});
    const auto backend = CreatePlatformBackend(argc, argv.data());
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    TScreen screen;
    TApplication application(*backend);
    application.CreateForm(Form1);
    Form1->Show();
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Stops the test here on failure, since front() on an empty list is undefined.
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.front()->isVisible());
}

// Qt tries a list's platforms in turn: X, which does not answer, then the next.
TEST_F(PlatformBackendTest, StartsOnTheNextPlatformOfQtsListWhereXDoesNotAnswer)
{
    CommandLine({"-platform", "xcb;offscreen"});
    const auto backend = CreatePlatformBackend(argc, argv.data());
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
}

TEST_F(PlatformBackendTest, NamesTheXDisplayThatDoesNotAnswer)
{
    const struct {
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {{}, "ディスプレイ \"\" に接続できません"},
        {{"-display", ":nowhere"}, "ディスプレイ \":nowhere\" に接続できません"},
        {{"-platform", "xcb", "-display", ":nowhere"}, "ディスプレイ \":nowhere\" に接続できません"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(message);
        CommandLine(options);
        try {
            CreatePlatformBackend(argc, argv.data());
            // Reached only if no exception came, so a start that succeeds fails the case.
            ADD_FAILURE() << "started";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

} // namespace
