// Run with a fontconfig whose rules send the design's face names to other installed faces.
#include "backends/qt/QtFonts.h"
#include "components/Types.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

TEST(WithTheDesignNamesAliased, TheDesktopsChoiceWinsOverTheIpaFaces)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char* argv[] = {const_cast<char*>("horunema"), nullptr};
    QApplication application(argc, argv);
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("IPAPGothic"))) << "the IPA faces are missing here";

    QtFonts fonts;
    const struct {
        TFont design;
        const char* face;
    } rows[] = {
        // An alias that puts another face before the name.
        {{"ＭＳ Ｐゴシック", TFontCharset::ShiftJis, 12, clWindowText, TFontPitch::Variable}, "DejaVu Serif"},
        // A rule that puts another face in the name's place.
        {{"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clWindowText, TFontPitch::Fixed}, "IPAPGothic"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QFontInfo(fonts.Font(row.design)).family().toStdString(), row.face) << row.design.Name;
}

} // namespace
