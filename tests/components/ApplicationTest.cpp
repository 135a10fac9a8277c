/*
 * Checks the application object without a real window system: two tables of pure string rules,
 * then a fixture that drives forms against a fake backend. The fake records error boxes and quit
 * requests and exposes the last window made, so each test acts through the application or a form
 * and then reads the outcome there. Showing, closing and error handling are thus checked by their
 * effects.
 */
#include "components/Errors.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TScreen.h"
#include "support/FakeBackend.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithTheRestInLowerCase)
{
    const struct {
        const char* path;
        const char* title;
    } rows[] = {
        {"/usr/games/horunema", "horunema"},
        {"/opt/Drill/HoruNema.bin", "Horunema"},
        {"C:\\Program Files\\Drill\\PROJECT1.EXE", "Project1"},
        {"./my.drill.v2", "my"},
        {"ABC", "Abc"},
        {"/usr/bin/ÄBC", "Äbc"},
        {".hidden", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TApplication::TitleFromExecutable(row.path), row.title) << row.path;
}

TEST(ErrorBoxText, AppendsAFullStopUnlessTheMessageEndsInOneOrBelowIt)
{
    const struct {
        const char* message;
        const char* text;
    } rows[] = {
        {"タイマーを取得できません", "タイマーを取得できません."},
        {"Range check error", "Range check error."},
        {"Done.", "Done."},
        {"Why?", "Why?."},
        {"a,", "a,"}, // ',' sorts below '.'
        {"50%", "50%"}, // so does '%'
        {"path/", "path/."}, // '/' sorts above
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TApplication::ErrorBoxText(row.message), row.text) << row.message;
}

class ApplicationTest : public testing::Test {
protected:
    FakeBackend backend;
    TScreen screen;
    // Declared after the backend it refers to, so it is destroyed before it.
    TApplication application{backend};
};

TEST_F(ApplicationTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn)
{
    bool after = false;
    application.HandleEvent([] { throw EIntOverflow(); });
    application.HandleEvent([&] { after = true; });
    ASSERT_EQ(backend.errors.size(), 1u);
    EXPECT_EQ(backend.errors[0].title, "horunema");
    EXPECT_EQ(backend.errors[0].text, "整数オーバーフロー.");
    EXPECT_TRUE(after);
}

TEST_F(ApplicationTest, TheFirstFormIsMainRunShowsItAndClosingItEndsTheLoop)
{
    TForm* first = nullptr;
    TForm* second = nullptr;
    application.CreateForm(first);
    application.CreateForm(second);
    EXPECT_EQ(application.MainForm(), first);

    bool visibleInLoop = false;
    // Visibility is noted inside the loop because the close request that follows hides the form
    // before Run returns.
    backend.loop = [&] {
        visibleInLoop = first->Visible() && backend.LastWindow()->shown;
        first->HandleCloseRequest();
    };
    application.Run();
    EXPECT_TRUE(visibleInLoop);
    EXPECT_EQ(backend.quitRequests, 1);
    EXPECT_FALSE(first->Visible());
}

TEST_F(ApplicationTest, ClosingAnotherFormOnlyHidesIt)
{
    TForm* main = nullptr;
    TForm* other = nullptr;
    application.CreateForm(main);
    application.CreateForm(other);
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    EXPECT_EQ(backend.quitRequests, 0);
}

TEST_F(ApplicationTest, ACloseHandlerCanRefuse)
{
    TForm* form = nullptr;
    application.CreateForm(form);
    // The action is passed by reference; caNone keeps even the main form open, so no quit is
    // requested.
    form->OnClose = [](TObject&, TCloseAction& action) { action = TCloseAction::caNone; };
    form->Show();
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(backend.quitRequests, 0);
}

TEST_F(ApplicationTest, ShowRunsOnShowOnceBeforeTheWindowAppears)
{
    TForm* form = nullptr;
    application.CreateForm(form);
    int shows = 0;
    // Starts true so that a handler that never ran fails the check below.
    bool onScreenDuringOnShow = true;
    form->OnShow = [&](TObject&) {
        ++shows;
        onScreenDuringOnShow = backend.LastWindow()->shown;
    };
    form->Show();
    // The form is already visible, so this second call must not raise OnShow again.
    form->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(onScreenDuringOnShow);
    EXPECT_TRUE(backend.LastWindow()->shown);
}

} // namespace
