/*
 * Turns the English texts of the tables, the search and the editor into the user's language at the
 * moment they are shown. Both forms of Translated end in one lookup under a single context;
 * ItemHint, TranslatedPhrases and TranslatedCaption first find the fixed English part in a table
 * here and pass it to that lookup. A text without a translation comes back in English, so a
 * missing entry costs only the language. No state is kept but two compiled patterns, and callers
 * must pass the English text, since an already translated one would match nothing.
 */
#include "ui/texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <iterator>

namespace velkor {
namespace {

// The lookup uses this name, while lupdate files each text under the literal written in its
// QT_TRANSLATE_NOOP. The two must stay the same: if one changes alone, nothing is found and the
// window stays English.
constexpr char kContext[] = "velkor::Texts";

// Every text of the tables that the window shows, so that lupdate lists them for translators.
[[maybe_unused]] constexpr const char* kTableTexts[] = {
    // Captions of the main window's boxes and buttons.
    QT_TRANSLATE_NOOP("velkor::Texts", "Cards"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Settings && Controls"),
    QT_TRANSLATE_NOOP("velkor::Texts", "delete selected"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Save"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Open"),
    QT_TRANSLATE_NOOP("velkor::Texts", "step"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Run"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Stop"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Clear Task"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Help"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Filtering threshold "),
    QT_TRANSLATE_NOOP("velkor::Texts", "Autosave:"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Clear Results"),
    // Labels of the settings table.
    QT_TRANSLATE_NOOP("velkor::Texts", "GM:"),
    QT_TRANSLATE_NOOP("velkor::Texts", "RV:"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Defs:"),
    QT_TRANSLATE_NOOP("velkor::Texts", "L(F) <="),
    QT_TRANSLATE_NOOP("velkor::Texts", "EFL>="),
    QT_TRANSLATE_NOOP("velkor::Texts", "CSI >="),
    QT_TRANSLATE_NOOP("velkor::Texts", "Power transit is"),
    QT_TRANSLATE_NOOP("velkor::Texts", "Clear at CN >"),
    QT_TRANSLATE_NOOP("velkor::Texts", "all"),
    QT_TRANSLATE_NOOP("velkor::Texts", "filtered"),
};

// The fixed beginnings of the captions that carry counts, longest first where one begins another.
constexpr const char* kCaptionStarts[] = {
    QT_TRANSLATE_NOOP("velkor::Texts", "Task (L="),
    QT_TRANSLATE_NOOP("velkor::Texts", "Results / CN : "),
    QT_TRANSLATE_NOOP("velkor::Texts", "filtered RFs : "),
    QT_TRANSLATE_NOOP("velkor::Texts", "RFs : "),
};

// The phrases of the statistics' rates and of the full search's sizes and times, longest first
// where one holds another.
constexpr const char* kPhrases[] = {
    QT_TRANSLATE_NOOP("velkor::Texts", "no deals yet: the share of deals that "),
    QT_TRANSLATE_NOOP("velkor::Texts", " shows after the first step"),
    QT_TRANSLATE_NOOP("velkor::Texts", " % of deals fold down to two cards"),
    QT_TRANSLATE_NOOP("velkor::Texts", " % of deals pass the filters"),
    QT_TRANSLATE_NOOP("velkor::Texts", "fold down to two cards"),
    QT_TRANSLATE_NOOP("velkor::Texts", "pass the filters"),
    QT_TRANSLATE_NOOP("velkor::Texts", " (exact)"),
    QT_TRANSLATE_NOOP("velkor::Texts", ", none in "),
    QT_TRANSLATE_NOOP("velkor::Texts", ", 1 in "),
    QT_TRANSLATE_NOOP("velkor::Texts", " at this rate; fix more cards"),
    QT_TRANSLATE_NOOP("velkor::Texts", "an unknown time"),
    QT_TRANSLATE_NOOP("velkor::Texts", "at least "),
    QT_TRANSLATE_NOOP("velkor::Texts", "at most "),
    QT_TRANSLATE_NOOP("velkor::Texts", "about "),
    QT_TRANSLATE_NOOP("velkor::Texts", " chains"),
    QT_TRANSLATE_NOOP("velkor::Texts", " days"),
    QT_TRANSLATE_NOOP("velkor::Texts", " years"),
    QT_TRANSLATE_NOOP("velkor::Texts", " min"),
    // The messages of a failed step.
    QT_TRANSLATE_NOOP("velkor::Texts", "\" is not a whole number"),
    QT_TRANSLATE_NOOP("velkor::Texts", "cannot be written"),
    QT_TRANSLATE_NOOP("velkor::Texts", "cannot be created"),
    QT_TRANSLATE_NOOP("velkor::Texts", "cannot be opened"),
    QT_TRANSLATE_NOOP("velkor::Texts", "cannot be read"),
    QT_TRANSLATE_NOOP("velkor::Texts", "cannot be closed"),
};

// The first member is the key compared with the setting's value and is never translated here; the
// second is the English source text, translated only when asked for.
struct Hint {
  const char* value;
  const char* hint;
};
// Keys must match the list values of the settings to the letter, as there is no trimming or case
// folding: "1Y 2n" is found, "1y 2n" is not.
constexpr Hint kItemHints[] = {
    {"Random", QT_TRANSLATE_NOOP("velkor::Texts", "random chains that fit the task")},
    {"Full", QT_TRANSLATE_NOOP("velkor::Texts", "every chain of the task, once")},
    {"One", QT_TRANSLATE_NOOP("velkor::Texts", "one block layout for the task")},
    {"Many", QT_TRANSLATE_NOOP("velkor::Texts", "a new block layout every step")},
    {"Ru", QT_TRANSLATE_NOOP("velkor::Texts", "Russian card names")},
    {"En", QT_TRANSLATE_NOOP("velkor::Texts", "English card names")},
    {"undefined", QT_TRANSLATE_NOOP("velkor::Texts", "no power-transit condition")},
    {"a card", QT_TRANSLATE_NOOP("velkor::Texts", "an EFL segment ends with the card below")},
    {"at position",
     QT_TRANSLATE_NOOP("velkor::Texts", "an EFL segment ends at the position below")},
    {"3n", QT_TRANSLATE_NOOP("velkor::Texts", "any CSI mark")},
    {"1Y 2n", QT_TRANSLATE_NOOP("velkor::Texts", "at least one Y")},
    {"2Y 1n", QT_TRANSLATE_NOOP("velkor::Texts", "at least two Y")},
    {"3Y", QT_TRANSLATE_NOOP("velkor::Texts", "three Y")},
};

}  // namespace

// QT_TRANSLATE_NOOP leaves the plain literal in the table, so the translation happens at each call
// and follows the translators installed by then.
QString ItemHint(std::string_view value) {
  for (const Hint& h : kItemHints)
    if (value == h.value) return Translated(h.hint);
  return {};
}

// Works on its own copy of the text, replacing phrase after phrase wherever they stand. In "at
// least 3 s" the loop changes "at least ", the seconds pattern changes the "s", and the 3 is never
// touched.
QString TranslatedPhrases(QString text) {
  // The order of the table matters. Were "fold down to two cards" replaced before " % of deals
  // fold down to two cards", the longer phrase would no longer be found and " % of deals" would
  // stay English.
  for (const char* phrase : kPhrases) {
    const QString translated = Translated(phrase);
    // Without a translation the lookup returns the phrase itself, and the replacement would change
    // nothing.
    if (translated != QLatin1String(phrase)) text.replace(QLatin1String(phrase), translated);
  }
  // Seconds and hours: a figure, a space and the letter, alone.
  static const QRegularExpression seconds(QStringLiteral("(\\d) s\\b"));
  // The word boundary keeps a longer word whole: "2 h" matches, "2 hands" does not. Being static,
  // each pattern is compiled once, at the first call.
  static const QRegularExpression hours(QStringLiteral("(\\d) h\\b"));
  // The match takes in the last digit, so \1 puts it back: in "12 s" only "2 s" is matched and the
  // 1 stays where it was.
  text.replace(seconds,
               QStringLiteral("\\1 ") + Translated(QT_TRANSLATE_NOOP("velkor::Texts", "s")));
  text.replace(hours, QStringLiteral("\\1 ") + Translated(QT_TRANSLATE_NOOP("velkor::Texts", "h")));
  return text;
}

// The one place where the translators are asked; the other functions here all come through it.
QString Translated(const char* english) {
  return QCoreApplication::translate(kContext, english);
}

// The UTF-8 buffer is a temporary that lives until the end of this statement, long enough for the
// lookup. The char pointer selects the other overload, so this does not call itself.
QString Translated(const QString& english) {
  return Translated(english.toUtf8().constData());
}

// "Task (L=5/36)" begins with "Task (L=", 8 characters, so that part is translated and "5/36)" is
// appended as it is.
QString TranslatedCaption(const QString& caption) {
  for (const char* start : kCaptionStarts) {
    const QString fixed = QString::fromLatin1(start);
    // Only the very beginning counts, so "filtered RFs : 3" is not taken for "RFs : ".
    if (caption.startsWith(fixed)) return Translated(start) + caption.mid(fixed.size());
  }
  // A caption with no known beginning is looked up whole, which serves the fixed ones such as
  // "Clear Results".
  return Translated(caption);
}

}  // namespace velkor
