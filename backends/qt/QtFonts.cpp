#include "QtFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace {

QString InstalledFamily(const QString& family)
{
    if (QFontDatabase::families().contains(family))
        return family;
    if (family == QStringLiteral("ＭＳ Ｐゴシック"))
        return QStringLiteral("IPAPGothic");
    if (family == QStringLiteral("ＭＳ ゴシック"))
        return QStringLiteral("IPAGothic");
    return family;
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
    // Colour is drawn, not measured: faces differ only by name and height.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.design.Name == font.Name && entry.design.Height == font.Height;
    });
    if (found != entries_.end())
        return *found;
    QFont qfont(InstalledFamily(QString::fromStdString(font.Name)));
    qfont.setPixelSize(font.Height);
    return entries_.emplace_back(Entry{font, qfont, QFontMetrics(qfont)});
}
