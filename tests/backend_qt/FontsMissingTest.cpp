// Run with a fontconfig that knows neither the Japanese system faces nor the IPA faces.
#include "backends/qt/QtFonts.h"
#include "components/Types.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

TEST(WithoutTheJapaneseFaces, TheAlphabetLinesStillGetOneFixedPitchFace)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char* argv[] = {const_cast<char*>("horunema"), nullptr};
    QApplication application(argc, argv);
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("IPAGothic"))) << "the fonts are installed here";

    QtFonts fonts;
    const TFont alphabet{"ＭＳ ゴシック", TFontCharset::ShiftJis, 24, clWindowText, TFontPitch::Fixed};
    EXPECT_TRUE(QFontInfo(fonts.Font(alphabet)).fixedPitch()) << QFontInfo(fonts.Font(alphabet)).family().toStdString();
    const QFontMetrics& metrics = fonts.Metrics(alphabet);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('W')), metrics.horizontalAdvance(QLatin1Char('I')));
    // Made small enough for the alphabet to keep within its designed 312 pixels.
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")), 312);

    const TFont text{"ＭＳ Ｐゴシック", TFontCharset::ShiftJis, 12, clWindowText, TFontPitch::Variable};
    EXPECT_EQ(QFontInfo(fonts.Font(text)).pixelSize(), 12);
}

} // namespace
