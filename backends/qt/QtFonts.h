#pragma once

#include "components/Types.h"

#include <QFont>
#include <QFontMetrics>

#include <vector>

// The design's fonts as QFonts, made once each: the named face when it is installed, else its
// metric-compatible replacement, judged by the face a request gets.
class QtFonts {
public:
    const QFont& Font(const TFont& font);
    const QFontMetrics& Metrics(const TFont& font);

private:
    struct Entry {
        TFont design;
        QFont font;
        QFontMetrics metrics;
    };
    const Entry& Find(const TFont& font);

    std::vector<Entry> entries_;
};
