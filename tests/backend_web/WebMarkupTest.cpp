#include "backends/web/WebMarkup.h"
#include "components/TApplication.h"
#include "components/TButton.h"
#include "components/TForm.h"
#include "components/TLabel.h"
#include "components/TScreen.h"
#include "support/FakeBackend.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// Captions and names with every character that HTML gives a meaning to.
class MarkupForm : public TForm {
public:
    explicit MarkupForm(TComponent& owner) : TForm(owner)
    {
        SetCaption("Tom & \"Jerry\" <b>");
        SetClientSize(336, 207);
        SetFont({"ＭＳ Ｐゴシック", TFontCharset::ShiftJis, 12});
        auto* named = Create<TLabel>();
        named->SetBounds(64, 8, 0, 12);
        named->SetCaption("a < b & c > d");
        named->SetAccessibleName("\"x\" & y");
        auto* designColours = Create<TLabel>();
        designColours->SetBounds(8, 128, 0, 24);
        designColours->SetFont({"Mono", TFontCharset::Default, 24, clBlue});
        designColours->SetColor(clWhite);
        designColours->SetCaption("AB");
        auto* first = Create<TButton>();
        first->SetBounds(128, 32, 75, 25);
        first->SetCaption("START");
        first->SetTabOrder(0);
        auto* disabled = Create<TButton>();
        disabled->SetBounds(8, 170, 60, 20);
        disabled->SetCaption("Off");
        disabled->SetEnabled(false);
    }
};

struct Element {
    std::string tag;
    std::map<std::string, std::string> attributes; // an attribute without a value has ""
    std::string text; // up to the next tag

    std::string Attribute(const std::string& name) const
    {
        const auto found = attributes.find(name);
        return found == attributes.end() ? "(none)" : found->second;
    }
};

// Values end at the first quote: one left unescaped in a value cuts it short here too.
std::vector<Element> Elements(const std::string& markup)
{
    std::vector<Element> elements;
    const std::regex element("<(div|button)((?: [a-z-]+(?:=\"[^\"]*\")?)*)>([^<]*)");
    const std::regex attribute(" ([a-z-]+)(?:=\"([^\"]*)\")?");
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), element); it != std::sregex_iterator(); ++it) {
        Element parsed{(*it)[1], {}, (*it)[3]};
        const std::string attributes = (*it)[2];
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a)
            parsed.attributes[(*a)[1]] = (*a)[2];
        elements.push_back(parsed);
    }
    return elements;
}

class WebMarkupTest : public testing::Test {
protected:
    WebMarkupTest()
    {
        application.CreateForm(form);
        form->HandleActivate();
        markup = WindowMarkup(*form);
        elements = Elements(markup);
    }

    FakeBackend backend;
    TScreen screen;
    TApplication application{backend};
    MarkupForm* form = nullptr;
    std::string markup;
    std::vector<Element> elements;
};

TEST_F(WebMarkupTest, WritesTheWindowAndItsPartsInTheirOrderAndNothingElse)
{
    ASSERT_EQ(elements.size(), 6u) << markup;
    const Element& window = elements[0];
    EXPECT_EQ(window.Attribute("class"), "window");
    EXPECT_EQ(window.Attribute("role"), "application");
    EXPECT_EQ(window.Attribute("aria-label"), "Tom &amp; &quot;Jerry&quot; &lt;b&gt;");
    EXPECT_EQ(window.Attribute("aria-busy"), "true") << "busy until the program runs it";
    EXPECT_NE(window.Attribute("style").find("width:336px;height:207px;"), std::string::npos);
    const std::vector<TControl*> parts = WindowParts(*form);
    ASSERT_EQ(parts.size(), 4u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Element& part = elements[i + 1];
        EXPECT_EQ(part.tag, dynamic_cast<TButton*>(parts[i]) ? "button" : "div") << i;
        const std::string place =
            "left:" + std::to_string(parts[i]->Left()) + "px;top:" + std::to_string(parts[i]->Top()) + "px;";
        EXPECT_EQ(part.Attribute("style").find(place), 0u) << part.Attribute("style");
    }
    EXPECT_EQ(elements[5].Attribute("role"), "status");
    EXPECT_EQ(elements[5].Attribute("aria-live"), "polite");
    EXPECT_TRUE(markup.ends_with("</div></div>")) << "the live region inside the window";
}

TEST_F(WebMarkupTest, EscapesCaptionsNamesAndStyles)
{
    const Element& named = elements[1];
    EXPECT_EQ(named.text, "a &lt; b &amp; c &gt; d");
    EXPECT_EQ(named.Attribute("role"), "group");
    EXPECT_EQ(named.Attribute("aria-label"), "&quot;x&quot; &amp; y");
    EXPECT_EQ(elements[2].Attribute("role"), "(none)") << "a label without a name is no group";
    // The quotes around the faces' names stay inside the style, and what follows them with it.
    EXPECT_NE(named.Attribute("style").find("&quot;ＭＳ Ｐゴシック&quot;, &quot;MS PGothic&quot;"), std::string::npos)
        << named.Attribute("style");
    EXPECT_NE(named.Attribute("style").find("font-size:12px;"), std::string::npos) << named.Attribute("style");
}

TEST_F(WebMarkupTest, ButtonsAsTheyAreWhenFirstShown)
{
    const Element& first = elements[3];
    const Element& disabled = elements[4];
    EXPECT_EQ(first.text, "START");
    EXPECT_EQ(first.Attribute("type"), "button") << "a button that submits nothing";
    EXPECT_EQ(first.Attribute("autofocus"), "") << "the active control takes the focus";
    EXPECT_EQ(first.Attribute("disabled"), "(none)");
    EXPECT_EQ(disabled.Attribute("disabled"), "");
    EXPECT_EQ(disabled.Attribute("autofocus"), "(none)");
    EXPECT_NE(first.Attribute("style").find("width:75px;height:25px;"), std::string::npos);
}

TEST_F(WebMarkupTest, DesignColoursStayUnderForcedColoursAndTheSystemsDoNot)
{
    EXPECT_EQ(elements[1].Attribute("style").find("forced-color-adjust"), std::string::npos)
        << "the system's colours follow forced colours";
    EXPECT_NE(elements[2].Attribute("style").find("forced-color-adjust:none;"), std::string::npos)
        << "blue on white, the design's own";
}

} // namespace
