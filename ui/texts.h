#pragma once
// The window's texts that come from the settings table, the search and the task editor, which
// write them in English: shown in the user's language where a translation is installed.
#include <QString>
#include <string_view>

namespace velkor {

// A caption, label or button text that the tables give whole ("Clear at CN >", "step").
QString Translated(const char* english);
QString Translated(const QString& english);
// A text of the search made of fixed phrases and figures ("0.775 % of deals fold down to two
// cards ..., 1 in 129", "at least 3 s"): each known phrase translated, the figures kept.
QString TranslatedPhrases(QString text);
// What a value of a setting's list means ("Many": a new block layout every step); empty for a
// value that says it itself, such as a number.
QString ItemHint(std::string_view value);
// A caption that begins with a fixed text and ends with figures ("Task (L=5/36)",
// "Results / CN : 3 / 1000"): the fixed part translated, the figures kept.
QString TranslatedCaption(const QString& caption);

}  // namespace velkor
