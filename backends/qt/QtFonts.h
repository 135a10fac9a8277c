#pragma once

#include "components/Types.h"

#include <QFont>
#include <QFontMetrics>

#include <string>
#include <vector>

// The design's fonts as QFonts, made once each: the named face when it is installed, else its
// metric-compatible replacement, judged by the face a request gets.
class QtFonts {
public:
    // The family that stands for each of the Japanese system faces: the face itself, its
    // metric-compatible replacement, or none of them (empty: the desktop's own face).
    struct Choice {
        std::string design;
        std::string installed;
    };
    // Asks fontconfig alone, which reads its configuration and caches first: so it can run on
    // another thread while Qt starts.
    static std::vector<Choice> ChooseFaces();

    explicit QtFonts(std::vector<Choice> choices = ChooseFaces());

    const QFont& Font(const TFont& font);
    const QFontMetrics& Metrics(const TFont& font);

private:
    struct Entry {
        TFont design;
        QFont font;
        QFontMetrics metrics;
    };
    const Entry& Find(const TFont& font);
    QFont InstalledFace(const TFont& font) const;

    std::vector<Choice> choices_;
    std::vector<Entry> entries_;
};
