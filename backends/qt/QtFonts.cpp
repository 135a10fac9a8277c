#include "QtFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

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

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A request for `family` as fontconfig's rules complete it: its aliases, then the generic
// families that any request falls back to.
Pattern Request(const std::string& family)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Whether an installed face carries the name, in any of its languages.
bool Listed(const std::string& family)
{
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern.get(), fields);
    const bool listed = faces && faces->nfont > 0;
    FcFontSetDestroy(faces);
    FcObjectSetDestroy(fields);
    return listed;
}

std::string MatchedFamily(FcPattern* request)
{
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, request, &result));
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(family);
}

// Whether the rules kept the requested name first and completed the rest of the request as they
// complete an unknown family's: then the two get the same face.
bool CompletedAsUnknown(FcPattern* request, const std::string& family, FcPattern* unknown)
{
    FcChar8* first = nullptr;
    if (FcPatternGetString(request, FC_FAMILY, 0, &first) != FcResultMatch ||
        family != reinterpret_cast<const char*>(first))
        return false;
    const Pattern rest(FcPatternDuplicate(request));
    const Pattern unknownRest(FcPatternDuplicate(unknown));
    FcPatternRemove(rest.get(), FC_FAMILY, 0);
    FcPatternRemove(unknownRest.get(), FC_FAMILY, 0);
    return FcPatternEqual(rest.get(), unknownRest.get());
}

// Tells whether a request for a family gets that face. Names are no guide: fontconfig lists a face
// under the name of the locale's language (IPAPGothic is "IPA Pゴシック" in Japanese), and its
// aliases substitute one face for another. So the face is there when an installed face carries
// the name, or when the request gets a face other than the one that any unknown family falls
// back to. Asked of fontconfig, not of Qt: Qt answers a family it lacks with a sort of every
// installed face, which on a desktop of thousands of faces costs more than the rest of start-up.
class Resolver {
public:
    bool Resolves(const std::string& family)
    {
        if (Listed(family))
            return true;
        const Pattern request = Request(family);
        // Only where an alias names the family are the faces matched, a walk of every face each.
        if (CompletedAsUnknown(request.get(), family, unknown_.get()))
            return false;
        if (!unknownFace_)
            unknownFace_ = MatchedFamily(unknown_.get());
        return MatchedFamily(request.get()) != *unknownFace_;
    }

private:
    // Completed, and matched, once for all the names asked about.
    const Pattern unknown_ = Request("horunema-no-such-face");
    std::optional<std::string> unknownFace_;
};

} // namespace

std::vector<QtFonts::Choice> QtFonts::ChooseFaces()
{
    Resolver resolver;
    std::vector<Choice> choices;
    for (const Replacement& replacement : kReplacements) {
        std::string installed;
        if (resolver.Resolves(replacement.design))
            installed = replacement.design;
        else if (resolver.Resolves(replacement.metricCompatible))
            installed = replacement.metricCompatible;
        choices.push_back({replacement.design, installed});
    }
    return choices;
}

QtFonts::QtFonts(std::vector<Choice> choices) : choices_(std::move(choices)) {}

// Another name is Qt's to resolve as it would any family.
QFont QtFonts::InstalledFace(const TFont& font) const
{
    const auto choice =
        std::find_if(choices_.begin(), choices_.end(), [&](const Choice& c) { return c.design == font.Name; });
    if (choice == choices_.end())
        return QFont(QString::fromStdString(font.Name));
    if (!choice->installed.empty())
        return QFont(QString::fromStdString(choice->installed));
    // Neither face: the desktop's own, fixed-pitch where the design asks for one.
    return QFontDatabase::systemFont(font.Pitch == TFontPitch::Fixed ? QFontDatabase::FixedFont
                                                                     : QFontDatabase::GeneralFont);
}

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
