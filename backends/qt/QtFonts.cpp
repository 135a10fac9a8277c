#include "QtFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace {

struct Replacement {
    const char* design;
    const char* metricCompatible;
};

// The Japanese system faces and the IPA faces that measure alike.
constexpr Replacement kReplacements[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
};

QString ResolvedFace(const QString& family)
{
    return QFontInfo(QFont(family)).family();
}

// Whether a request for `family` gets that face. Names are no guide: fontconfig lists a face
// under the name of the locale's language (IPAPGothic is "IPA Pゴシック" in Japanese), and its
// aliases substitute one face for another. So the face is there when the font database knows the
// family under any of its names, or when the request gets a face other than the one that any
// unknown family falls back to.
bool Resolves(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    return ResolvedFace(family) != ResolvedFace(QStringLiteral("horunema-no-such-face"));
}

QFont InstalledFace(const TFont& font)
{
    const QString family = QString::fromStdString(font.Name);
    if (Resolves(family))
        return QFont(family);
    for (const Replacement& replacement : kReplacements) {
        if (family != QString::fromUtf8(replacement.design))
            continue;
        const QString metricCompatible = QString::fromUtf8(replacement.metricCompatible);
        if (Resolves(metricCompatible))
            return QFont(metricCompatible);
        // Neither face: the desktop's own, fixed-pitch where the design asks for one.
        return QFontDatabase::systemFont(font.Pitch == TFontPitch::Fixed ? QFontDatabase::FixedFont
                                                                         : QFontDatabase::GeneralFont);
    }
    return QFont(family);
}

} // namespace

const QFont& QtFonts::Font(const TFont& font)
{
    return Find(font).font;
}

const QFontMetrics& QtFonts::Metrics(const TFont& font)
{
    return Find(font).metrics;
}

const QtFonts::Entry& QtFonts::Find(const TFont& font)
{
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.design.SameFace(font); });
    if (found != entries_.end())
        return *found;
    QFont qfont = InstalledFace(font);
    qfont.setPixelSize(font.Height);
    // Nothing the drill shows needs shaping: left out, its tables are never read.
    qfont.setStyleStrategy(QFont::PreferNoShaping);
    // The design's fixed-pitch faces are half as wide as high; a wider stand-in is made smaller,
    // so that the alphabet lines keep their width and their letters stay one above the other.
    if (QFontInfo(qfont).fixedPitch()) {
        const int advance = QFontMetrics(qfont).horizontalAdvance(QLatin1Char('M'));
        if (2 * advance > font.Height)
            qfont.setPixelSize(font.Height * font.Height / (2 * advance));
    }
    return entries_.emplace_back(Entry{font, qfont, QFontMetrics(qfont)});
}
