/*
 * Drives the statistics window as a user would, through key presses and button clicks on a real
 * main window, and checks its figures, texts, pictures and saved files. Session tests pick a task,
 * click the step button, then read the snapshot the window holds; one runs velkor-cli with the
 * same seed and compares its JSON. Drawing and wording tests skip the session: a callback hands
 * the form a StatisticsView filled by hand, or a HistogramView gets its bins directly. A form
 * shows new figures only once it has refreshed, so the tests open it, call Refresh() or wait for
 * its timer before they compare. Each test builds its own windows, so no counts pass from one to
 * the next.
 */
#include "ui/statistics_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "search/wilson_interval.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/small_tmpfs.h"
#include "tests/ui/window_fixture.h"
#include "ui/controls.h"

namespace velkor {
namespace {

using testing::Control;
using testing::PaletteAt;
using testing::Window;

// Picks the gap in the palette, which gives the session the task "** ", the same one that
// CliFigures() passes on the command line.
void UseGapTask(Window& w) {
  QTest::mouseClick(PaletteAt(w, kGapButton), Qt::LeftButton);
}

// One click is one step of the search, so n here means the same as --steps in CliFigures().
// click() runs the connected slots before it returns, so on return the steps are counted.
void Steps(Window& w, int n) {
  for (int i = 0; i < n; ++i) Control<QPushButton>(w, "Button2")->click();
}

// Refreshes first, because the form may be hidden or its timer not yet due, and the old snapshot
// would then be read. The counts come back by value, so a caller can hold "before" while later
// steps change the form.
StatCounts Shown(Window& w) {
  Control<TForm4>(w, "Form4")->Refresh();
  return Control<TForm4>(w, "Form4")->Shown().snapshot.counts;
}

// velkor-cli search "** " with the window's seed on one thread; its JSON figures.
QJsonObject CliFigures(const QString& dir, std::uint64_t seed, int steps) {
  // Asks the program itself which options it has. Its output is complete only once the process has
  // finished, hence the wait before reading.
  QProcess help;
  help.start(QStringLiteral(VELKOR_CLI), {QStringLiteral("search"), QStringLiteral("--help")});
  help.waitForFinished();
  QStringList args{
      QStringLiteral("search"),  QStringLiteral("** "),       QStringLiteral("--seed"),
      QString::number(seed),     QStringLiteral("--threads"), QStringLiteral("1"),
      QStringLiteral("--steps"), QString::number(steps),      QStringLiteral("--print"),
      QStringLiteral("none"),    QStringLiteral("--stats"),   QStringLiteral("run.json")};
  // The window deals by swaps; so does the command line when it can be told.
  if (help.readAllStandardOutput().contains("--shuffle"))
    args << QStringLiteral("--shuffle") << QStringLiteral("swaps");
  QProcess cli;
  // run.json is a relative name, so it lands in the test's own folder and is read back from there.
  cli.setWorkingDirectory(dir);
  cli.start(QStringLiteral(VELKOR_CLI), args);
  // On a timeout or a non-zero exit code the error output goes to the log and the result is an
  // empty object, which the caller must test for before it compares figures.
  if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
    qWarning() << cli.readAllStandardError();
    return {};
  }
  return QJsonDocument::fromJson(testing::ReadBytes(dir + QStringLiteral("/run.json"))).object();
}

// A missing key yields -1, which becomes 2^64 - 1 as an unsigned number. No real count is that
// high, so an absent figure fails the comparison instead of passing for a zero.
std::uint64_t Count(const QJsonObject& o, const char* key) {
  return static_cast<std::uint64_t>(o.value(QLatin1String(key)).toInteger(-1));
}

// Element v of the array goes to bin v. An array shorter than N leaves the remaining bins at zero
// and a longer one is cut off: with N = 5, [4, 0, 2] gives 4, 0, 2, 0, 0.
template <std::size_t N>
std::array<std::uint64_t, N> Counts(const QJsonArray& a) {
  std::array<std::uint64_t, N> out{};
  for (std::size_t v = 0; v < N && v < static_cast<std::size_t>(a.size()); ++v)
    out[v] = static_cast<std::uint64_t>(a.at(static_cast<qsizetype>(v)).toInteger());
  return out;
}

// How much of the counts outlives a change of settings. AllButPassed keeps deals, results and
// histograms but restarts passed together with filterDeals, since a pass rate needs both counted
// under the same filter.
enum class Kept { Nothing, AllButPassed, Everything };

// One change made to a window that has already counted something. The text in change only labels a
// failed check.
struct ResetRow {
  const char* change;
  std::function<void(Window&)> apply;
  Kept kept;
};

}  // namespace

// Qt Test finds the tests as private slots and calls each one once, or once per row where a slot
// of the same name ending in _data supplies rows.
class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Every result list's menu ends with "Statistics…", which opens the same window as F2.
  void resultListMenusOpenTheWindow() {
    for (const char* name : {"ListBox1", "ListBox2", "ListBox3"}) {
      // A new window for each list: the form left open by the previous entry would otherwise make
      // the check that it is hidden before the trigger fail.
      Window w;
      auto* list = Control<ResultListBox>(w, QString::fromLatin1(name));
      // The test owns the menu and never pops it up. It has to live until the entry has been
      // triggered.
      std::unique_ptr<QMenu> menu(list->MakeMenu(-1, nullptr));
      QAction* entry = nullptr;
      for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Statistics\u2026")) entry = a;
      QVERIFY2(entry, name);
      QVERIFY(entry->isEnabled());
      QVERIFY(!Control<TForm4>(w, "Form4")->isVisible());
      entry->trigger();
      QVERIFY2(Control<TForm4>(w, "Form4")->isVisible(), name);
    }
  }

  // The window's figures after a seeded session are those that velkor-cli writes for the same
  // seed and the same number of steps.
  void matchesTheCommandLineForTheSameSeed() {
    // Both sides get this seed and this number of steps; a change to one side alone makes all the
    // figures differ.
    constexpr std::uint64_t kSeed = 20261222;
    constexpr int kSteps = 120;
    Window w(kSeed);
    UseGapTask(w);
    Steps(w, kSteps);
    QTest::keyClick(w.form.get(), Qt::Key_F2);
    QVERIFY(Control<TForm4>(w, "Form4")->isVisible());
    // Nothing calls Refresh() here, so the comparison also depends on the window filling in its
    // figures when it is opened.
    const StatSnapshot& s = Control<TForm4>(w, "Form4")->Shown().snapshot;

    const QJsonObject json = CliFigures(w.dir.path(), kSeed, kSteps);
    QVERIFY(!json.isEmpty());
    QCOMPARE(s.counts.deals, Count(json, "deals"));
    QCOMPARE(s.counts.results, Count(json, "results"));
    QCOMPARE(s.counts.filterDeals, Count(json, "filter_deals"));
    QCOMPARE(s.counts.passed, Count(json, "passed"));
    // Keeps the comparison from being empty: two runs without results would agree on every
    // histogram as well.
    QVERIFY(s.counts.results > 50);
    const QJsonObject histograms = json.value(QStringLiteral("histograms")).toObject();
    QCOMPARE(s.counts.f, Counts<kHistogramBins>(histograms.value(QStringLiteral("F")).toArray()));
    QCOMPARE(s.counts.efl,
             Counts<kHistogramBins>(histograms.value(QStringLiteral("EFL")).toArray()));
    const QJsonObject csi = histograms.value(QStringLiteral("CSI")).toObject();
    // The JSON gives the CSI histogram as an object keyed by pattern name, not as an array like F
    // and EFL, so each pattern is looked up by its name. A name the two sides spell differently
    // fails through the -1 in Count().
    for (int p = 0; p < kCsiPatterns; ++p)
      QCOMPARE(s.counts.csi[static_cast<std::size_t>(p)], Count(csi, CsiPatternName(p).c_str()));
    QCOMPARE(json.value(QStringLiteral("one_layout")).toBool(), s.oneLayout);

    // The texts shown are those of the command line's counts and interval.
    const QJsonObject rate = json.value(QStringLiteral("result_rate")).toObject();
    // The interval is worked out from the window's own counts and compared with the one in the
    // JSON. QCOMPARE allows doubles a tiny relative difference, so the digits lost in writing the
    // JSON need not matter.
    const RateInterval r = WilsonInterval(s.counts.results, s.counts.deals);
    QCOMPARE(rate.value(QStringLiteral("low")).toDouble(), r.low);
    QCOMPARE(rate.value(QStringLiteral("high")).toDouble(), r.high);
    // The expected text is built from the command line's counts, so the label is checked against
    // figures that did not come from the window.
    QCOMPARE(Control<QLabel>(*Control<TForm4>(w, "Form4"), "Label1")->text(),
             QString::fromStdString(RateText("fold down to two cards", Count(json, "results"),
                                             Count(json, "deals"), false)));
    QCOMPARE(Control<QLabel>(*Control<TForm4>(w, "Form4"), "Label2")->text(),
             QString::fromStdString(RateText("pass the filters", Count(json, "passed"),
                                             Count(json, "filter_deals"), false)));
    // The JSON holds the share as a fraction, while the histogram's text has a percentage with one
    // decimal: 0.9 is looked for as "90.0".
    const double lfShare = json.value(QStringLiteral("filters"))
                               .toObject()
                               .value(QStringLiteral("lf"))
                               .toObject()
                               .value(QStringLiteral("share"))
                               .toDouble();
    QVERIFY2(Control<HistogramView>(*Control<TForm4>(w, "Form4"), "Histogram1")
                 ->ShareText()
                 .contains(QString::number(100 * lfShare, 'f', 1)),
             qPrintable(
                 Control<HistogramView>(*Control<TForm4>(w, "Form4"), "Histogram1")->ShareText()));
    // The bars begin at the value 1 but counts.f is indexed by the value itself, so bar i belongs
    // to f[i + 1]: the first bar shows f[1].
    for (std::size_t i = 0;
         i < Control<HistogramView>(*Control<TForm4>(w, "Form4"), "Histogram1")->Bins().size(); ++i)
      QCOMPARE(Control<HistogramView>(*Control<TForm4>(w, "Form4"), "Histogram1")->Bins()[i].count,
               s.counts.f[i + 1]);
    QVERIFY(Control<QLabel>(*Control<TForm4>(w, "Form4"), "Label3")
                ->text()
                .contains(QStringLiteral("RV: One")));
  }

  // Applies each change to a window with counts in it and checks which of them survive, then takes
  // more steps to see that counting resumes from what was left.
  void resetRules() {
    const ResetRow rows[] = {
        {"L(F)",
         [](Window& w) { Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("12")); },
         Kept::AllButPassed},
        {"EFL",
         [](Window& w) { Control<QComboBox>(w, "ComboBox4")->setEditText(QStringLiteral("3")); },
         Kept::AllButPassed},
        {"CSI",
         [](Window& w) {
           Control<QComboBox>(w, "ComboBox3")->setEditText(QStringLiteral("1Y 2n"));
         },
         Kept::AllButPassed},
        {"power transit",
         [](Window& w) {
           // The four filter rows share one rule: a filter decides which results pass, not which
           // deals give results, so only the pass figures start again.
           Control<QComboBox>(w, "ComboBox5")->setEditText(QStringLiteral("at position"));
         },
         Kept::AllButPassed},
        {"Clear Results", [](Window& w) { Control<QPushButton>(w, "Button6")->click(); },
         Kept::Everything},
        {"automatic clearing threshold",
         [](Window& w) { Control<QComboBox>(w, "ComboBox2")->setEditText(QStringLiteral("50")); },
         Kept::Everything},
        {"RV:",
         [](Window& w) { Control<QComboBox>(w, "ComboBox8")->setEditText(QStringLiteral("Many")); },
         Kept::Nothing},
        {"GM:",
         [](Window& w) { Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Full")); },
         Kept::Nothing},
        {"notation",
         [](Window& w) { Control<QComboBox>(w, "ComboBox9")->setEditText(QStringLiteral("En")); },
         Kept::Nothing},
        {"task",
         [](Window& w) {
           // The gap is picked again after Button7, so the row ends with the task it began with,
           // and the counts must start from zero all the same.
           Control<QPushButton>(w, "Button7")->click();
           UseGapTask(w);
         },
         Kept::Nothing},
    };
    for (const ResetRow& row : rows) {
      Window w;
      UseGapTask(w);
      // A wide threshold, so that some results of the 20 steps pass. It also differs from the 12
      // of the first row, which makes that row a real change.
      Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("36"));
      Steps(w, 20);
      const StatCounts before = Shown(w);
      // Without this, a kept count and a reset one would both be zero and the rows could not tell
      // them apart.
      QVERIFY(before.passed > 0);

      row.apply(w);
      const StatCounts after = Shown(w);
      // For AllButPassed, keepAll is false and keepResults true: 500 deals with 7 passed must read
      // 500 deals with 0 passed afterwards. Everything sets both flags, Nothing neither.
      const bool keepAll = row.kept == Kept::Everything;
      const bool keepResults = row.kept != Kept::Nothing;
      QVERIFY2(after.deals == (keepResults ? before.deals : 0), row.change);
      QVERIFY2(after.results == (keepResults ? before.results : 0), row.change);
      QVERIFY2(after.f == (keepResults ? before.f : Histogram{}), row.change);
      QVERIFY2(after.filterDeals == (keepAll ? before.filterDeals : 0), row.change);
      QVERIFY2(after.passed == (keepAll ? before.passed : 0), row.change);

      // Counting goes on from there, across the automatic clearing too.
      const std::int64_t tried = w->Session().AllTriedCount();
      Steps(w, 5);
      // A step has no fixed number of deals, so the session's own total tells how many were made.
      // If it goes from 400 to 460 during the five steps, both deals and filterDeals must have
      // grown by 60.
      const auto deals = static_cast<std::uint64_t>(w->Session().AllTriedCount() - tried);
      const StatCounts next = Shown(w);
      QVERIFY2(next.deals == after.deals + deals, row.change);
      QVERIFY2(next.filterDeals == after.filterDeals + deals, row.change);
    }
  }

  // Thresholds and shares drawn on the histograms, from figures given to the window directly.
  void histogramsShowThresholdsAndShares() {
    StatisticsView view;
    StatCounts& c = view.snapshot.counts;
    // The three histograms below each add up to these 10 results: 4 + 5 + 1 for F, 6 + 4 for EFL
    // and 2 + 3 + 4 + 1 for CSI. The percentages expected later rely on that.
    c.deals = 1000, c.results = 10, c.filterDeals = 1000, c.passed = 3;
    c.f[3] = 4, c.f[8] = 5, c.f[20] = 1;
    c.efl[1] = 6, c.efl[12] = 4;
    c.csi[0] = 2, c.csi[1] = 3, c.csi[3] = 4, c.csi[7] = 1;
    // In order: F at most 8, EFL at least 12, CSI at least 2. Results with a low F pass, whereas
    // EFL and CSI pass from the threshold upwards.
    view.thresholds = {8, 12, 2};
    testing::FakeDialogs dialogs;
    // The callback refers to view and returns a copy of it whenever the form asks. So view must
    // outlive the form, and a change to it shows only after the next Refresh().
    TForm4 form(dialogs, [&] { return view; });
    form.Refresh();

    const auto& f = Control<HistogramView>(form, "Histogram1")->Bins();
    QCOMPARE(f.size(), std::size_t{20});  // the highest F with results
    // The cut is a position between bars, equal to the index of the first bar beyond it. Bars 0 to
    // 7 are the values 1 to 8 and pass; bar 8, the value 9, does not. The share is (4 + 5) / 10 =
    // 90 %.
    QCOMPARE(Control<HistogramView>(form, "Histogram1")->Cut(), std::optional<std::size_t>(8));
    QVERIFY(f[7].passes && !f[8].passes);
    QCOMPARE(Control<HistogramView>(form, "Histogram1")->ShareText(),
             QStringLiteral("L(F) <= 8: 90.0 % of 10 results pass"));
    // Here the passing side lies to the right: bar 11 is the value 12, the first to pass, so the
    // cut is at 11. Only the 4 results at 12 count, which gives 40 %.
    QCOMPARE(Control<HistogramView>(form, "Histogram2")->Cut(), std::optional<std::size_t>(11));
    QVERIFY(!Control<HistogramView>(form, "Histogram2")->Bins()[10].passes &&
            Control<HistogramView>(form, "Histogram2")->Bins()[11].passes);
    QCOMPARE(Control<HistogramView>(form, "Histogram2")->ShareText(),
             QStringLiteral("EFL>= 12: 40.0 % of 10 results pass"));
    const auto& csi = Control<HistogramView>(form, "Histogram3")->Bins();
    // CSI bars do not stand in the order of counts.csi: the 4 results put in csi[3] appear in bar
    // 4. From the cut onwards there are 4 + 1 of the 10 results, hence 50 %.
    QCOMPARE(Control<HistogramView>(form, "Histogram3")->Cut(), std::optional<std::size_t>(4));
    QCOMPARE(csi[4].label, QStringLiteral("YYn"));
    QCOMPARE(csi[4].count, std::uint64_t{4});
    QCOMPARE(Control<HistogramView>(form, "Histogram3")->ShareText(),
             QStringLiteral("CSI >= 2Y 1n: 50.0 % of 10 results pass"));

    // The edge cases of a threshold: an absent one has no cut and says so in its text, while one
    // that every value meets has its cut at 0, before the first bar.
    view.thresholds = {std::nullopt, 1, 0};
    view.snapshot.exact = true;
    form.Refresh();
    QVERIFY(!Control<HistogramView>(form, "Histogram1")->Cut());
    QCOMPARE(Control<HistogramView>(form, "Histogram1")->ShareText(),
             QStringLiteral("L(F) <= 0: not a threshold"));
    QCOMPARE(Control<HistogramView>(form, "Histogram2")->Cut(), std::optional<std::size_t>(0));
    QCOMPARE(Control<HistogramView>(form, "Histogram3")->Cut(), std::optional<std::size_t>(0));
    // 10 results in 1000 deals are 1.000 %, or 1 in 100. For an exact snapshot the text has
    // "(exact)".
    QCOMPARE(Control<QLabel>(form, "Label1")->text(),
             QStringLiteral("1.000 % of deals fold down to two cards "
                            "(exact), 1 in 100"));
    QVERIFY(Control<QLabel>(form, "Label3")->text().contains(QStringLiteral("GM: Full")));
    QVERIFY(!Control<QLabel>(form, "Label3")->text().contains(QStringLiteral("RV: One")));
  }

  // One result is "1 result", in the note and in every share.
  void countsInTheTexts_data() {
    // The verb changes with the number too: "1 result passes" but "2 results pass".
    QTest::addColumn<int>("results");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("share");
    QTest::newRow("one") << 1 << QStringLiteral("Histograms of the 1 result since")
                         << QStringLiteral("L(F) <= 8: 100.0 % of 1 result passes");
    QTest::newRow("two") << 2 << QStringLiteral("Histograms of the 2 results since")
                         << QStringLiteral("L(F) <= 8: 100.0 % of 2 results pass");
  }
  void countsInTheTexts() {
    QFETCH(int, results);
    QFETCH(QString, note);
    QFETCH(QString, share);
    StatisticsView view;
    StatCounts& c = view.snapshot.counts;
    c.deals = 100, c.results = static_cast<std::uint64_t>(results), c.filterDeals = 100;
    // All results sit at F = 3, EFL = 1 and csi[0], inside the thresholds set below, so the share
    // is 100.0 % for either row and only the wording differs.
    c.passed = c.results;
    c.f[3] = c.results, c.efl[1] = c.results, c.csi[0] = c.results;
    view.thresholds = {8, 1, 0};
    testing::FakeDialogs dialogs;
    TForm4 form(dialogs, [&] { return view; });
    form.Refresh();
    // Only the beginning is compared, because the note goes on after "since".
    QVERIFY2(Control<QLabel>(form, "Label3")->text().startsWith(note),
             qPrintable(Control<QLabel>(form, "Label3")->text()));
    QCOMPARE(Control<HistogramView>(form, "Histogram1")->ShareText(), share);
  }

  // The histograms are drawn in the palette's colours, a dark one too: background, texts, and
  // bars that stand out from the background.
  void histogramsFollowThePalette_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(35, 38, 41) << QColor(239, 240, 241);
  }
  void histogramsFollowThePalette() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    // The view stands alone, without a form, so its palette is exactly what the test sets.
    HistogramView view(QStringLiteral("F (segments)"));
    QPalette palette = view.palette();
    // The palette has to be set before the grab. Text and WindowText get the same colour, so the
    // check holds whichever of the two roles the view draws with.
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    view.setPalette(palette);
    view.resize(400, 200);
    std::vector<HistogramView::Bin> bins;
    // Twelve bars of equal height, to cover as much of the picture as possible. Eight of them
    // pass, 800 of 1200 results, which is the 66.7 % in the text.
    for (int i = 1; i <= 12; ++i) bins.push_back({QString::number(i), 100u, i <= 8});
    view.SetBins(bins, 8, QStringLiteral("L(F) <= 8: 66.7 % of 1200 results pass"));
    // grab() renders the widget without showing it, so the picture does not depend on the screen
    // or on other windows.
    const QImage image = view.grab().toImage();
    std::map<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ++colours[image.pixel(x, y)];
    QCOMPARE(image.pixelColor(image.width() - 3, 3), base);  // the background, right of the title
    QVERIFY(colours.count(text.rgb()) > 0);  // the title's ink, at least its solid middle
    // The bars, which cover the most of the picture, stand out from the background.
    const auto most =
        std::max_element(colours.begin(), colours.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // Lightness runs from 0 to 255. On white (255) the commonest colour must be 215 or darker; on
    // the dark base, about 38, it must be 78 or lighter. If the background itself were the
    // commonest, the difference would be 0 and the check would fail.
    QVERIFY2(std::abs(QColor(most->first).lightness() - base.lightness()) >= 40,
             qPrintable(QColor(most->first).name()));
  }

  // The share has a line of its own under the heading at any width: setting it changes only
  // that line, and its whole text is in the tooltip and the accessible description even where
  // the picture has to elide it.
  void shareOnItsOwnLine_data() {
    // Three widths by two shares make six rows. The long share in the narrowest view is the hard
    // case, where the text may not fit.
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("share");
    for (const int width : {300, 466, 900})
      for (const char* share :
           {"L(F) <= 8: 90.0 % of 10 results pass", "EFL>= 1: 100.0 % of 2147483647 results pass"})
        QTest::addRow("%d wide, %s", width, share) << width << QString::fromLatin1(share);
  }
  void shareOnItsOwnLine() {
    QFETCH(int, width);
    QFETCH(QString, share);
    const QString title = QStringLiteral("EFL (most folds in one segment)");
    HistogramView view(title);
    // Only the width varies; the height is the one the view asks for, so the heading and the plot
    // have their intended room.
    view.resize(width, view.sizeHint().height());
    std::vector<HistogramView::Bin> bins;
    // The bars rise from 1000 to 12000, so the tallest reaches the top of the plot, next to the
    // share's line. Values from 3 up pass, which puts the cut at index 2.
    for (int i = 1; i <= 12; ++i)
      bins.push_back({QString::number(i), 1000u * static_cast<unsigned>(i), i >= 3});
    // Two pictures from the same bins, the first with an empty share, so that any pixel that
    // differs comes from the share text.
    view.SetBins(bins, 2, QString());
    const QImage bare = view.grab().toImage();
    view.SetBins(bins, 2, share);
    const QImage shared = view.grab().toImage();
    QCOMPARE(view.accessibleDescription(), share);
    QVERIFY(view.toolTip().contains(title) && view.toolTip().contains(share));

    QCOMPARE(shared.size(), bare.size());
    // The heading's first line box begins 4 pixels down and the share's box follows it. With a
    // font height of 17 and a ratio of 1 the share has rows 21 to 37; with a ratio of 2, rows 42
    // to 75, as the grabbed image is in device pixels.
    const int line = view.fontMetrics().height();
    const double dpr = bare.devicePixelRatio();
    // The second line box of the heading, in device pixels.
    const int from = static_cast<int>((line + 4) * dpr),
              to = static_cast<int>((2 * line + 4) * dpr);
    int inside = 0, outside = 0;
    for (int y = 0; y < bare.height(); ++y)
      for (int x = 0; x < bare.width(); ++x)
        if (bare.pixel(x, y) != shared.pixel(x, y)) ++(y >= from && y < to ? inside : outside);
    // If the share were not drawn at all, no pixel would differ and the check on outside would
    // pass for nothing.
    QVERIFY2(inside > 0, "the share is not drawn in its line");
    QCOMPARE(outside, 0);
    // Nor does the plot reach into that line: its top count stays below the share.
    int plot = 0;
    // Looks at the picture without a share, where this line must be blank. The first and last
    // columns are left out so that a border does not count, and the background is taken to be
    // white, as in the default palette.
    for (int y = from; y < to; ++y)
      for (int x = 1; x + 1 < bare.width(); ++x) plot += bare.pixel(x, y) != qRgb(255, 255, 255);
    QCOMPARE(plot, 0);
  }

  void savesPictureAndCounts() {
    Window w;
    auto* form4 = Control<TForm4>(w, "Form4");
    UseGapTask(w);
    Steps(w, 10);
    QTest::keyClick(w.form.get(), Qt::Key_F2);

    // The fake dialogs answer a save dialog with saveName, so it must be set before the click.
    w.dialogs.saveName = w.dir.file(QStringLiteral("figures.png"));
    Control<QPushButton>(*form4, "Button1")->click();
    const QImage picture(w.dialogs.saveName);
    QVERIFY(!picture.isNull());
    // The picture is the whole panel in device pixels, hence the factor.
    QCOMPARE(picture.size(),
             Control<QWidget>(*form4, "Panel1")->size() * form4->devicePixelRatio());

    w.dialogs.saveName = w.dir.file(QStringLiteral("counts.csv"));
    Control<QPushButton>(*form4, "Button2")->click();
    QCOMPARE(testing::ReadBytes(w.dialogs.saveName),
             QByteArray::fromStdString(StatisticsCsv(form4->Shown().snapshot)));
    // The second dialog starts in the folder of the picture saved first.
    QCOMPARE(
        w.dialogs.fileDialogs,
        QStringList({QStringLiteral("save|*.png|png"),
                     QStringLiteral("save|%1/*.csv|csv").arg(QDir(w.dir.path()).absolutePath())}));

    w.dialogs.saveName.clear();  // cancelled: nothing written, nothing said
    Control<QPushButton>(*form4, "Button2")->click();
    // The folder does not exist, so this save must fail. The single error below belongs to it,
    // which also shows that the cancelled save before it reported nothing.
    w.dialogs.saveName = w.dir.file(QStringLiteral("no/such/counts.csv"));
    Control<QPushButton>(*form4, "Button2")->click();
    QCOMPARE(w.dialogs.errors.size(), 1);
    QVERIFY(w.dialogs.errors[0].contains(w.dialogs.saveName));
  }

  // F2 shows and closes it from either window; Esc, Ctrl+W and "Close" close it; F9 in it is the
  // main window's Run and Stop, and Esc there leaves Run mode alone.
  void keysOfTheWindow() {
    Window w;
    // The key tests need a main window that was really activated, since they follow the active
    // window from one form to the other.
    QVERIFY(w.active);
    auto* form4 = Control<TForm4>(w, "Form4");
    UseGapTask(w);
    // Expects the form to be hidden, because F2 would close an open one. The main window is
    // activated first, as the form may have been active last, and the wait lets the window system
    // catch up before the key is sent.
    auto showByF2 = [&] {
      w->activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), w.form.get());
      QTest::keyClick(w.form.get(), Qt::Key_F2);
      QVERIFY(form4->isVisible());
      // Its own activation, not its owner's, which Qt also counts as the window's.
      QTRY_COMPARE(QApplication::activeWindow(), form4);
    };
    // Even rounds open the form from the main window and odd ones close it from inside. Two full
    // cycles show that a closed form opens again, and the loop ends with it hidden, as showByF2()
    // needs.
    for (int i = 0; i < 4; ++i) {
      if (i % 2 == 0) {
        showByF2();
      } else {
        QTest::keyClick(form4, Qt::Key_F2);
        QVERIFY2(!form4->isVisible(), "F2 in the statistics window");
      }
    }
    // The order matters: the failure message below picks its name by index.
    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(form4, Qt::Key_Escape); },
        [&] { QTest::keyClick(form4, Qt::Key_W, Qt::ControlModifier); },
        [&] { QTest::mouseClick(Control<QPushButton>(*form4, "Button3"), Qt::LeftButton); }};
    // The second round opens the form again after every way of closing it, the last one included.
    for (int round = 0; round < 2; ++round)
      for (std::size_t c = 0; c < std::size(closers); ++c) {
        showByF2();
        closers[c]();
        QVERIFY2(!form4->isVisible(), c == 0 ? "Esc" : c == 1 ? "Ctrl+W" : "Close");
      }
    QCOMPARE(Control<QPushButton>(*form4, "Button3")->text(), QStringLiteral("Close"));

    showByF2();
    // F9 toggles, so Running() must read true, false, true, false. The loop ends stopped, and the
    // next F9 therefore starts the run that Esc has to leave going.
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(form4, Qt::Key_F9);
      QCOMPARE(w->Running(), i % 2 == 0);
    }
    QTest::keyClick(form4, Qt::Key_F9);
    QVERIFY(w->Running());
    QTest::keyClick(form4, Qt::Key_Escape);
    QVERIFY(!form4->isVisible());
    QVERIFY(w->Running());
    // Stops the run that is still going, so the window is not torn down in the middle of it.
    Control<QPushButton>(w, "Button5")->click();
    QVERIFY(!w->Running());
  }

  // It opens beside the main window where the screen has the room, else over it, and on the
  // screen either way.
  void opensBesideTheMainWindow() {
    Window w;
    auto* form4 = Control<TForm4>(w, "Form4");
    QTest::keyClick(w.form.get(), Qt::Key_F2);
    // The frame around a window, and often its final place, is known only once the window system
    // has shown it, so the geometry is read after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(form4));
    const QRect free = w->screen()->availableGeometry();
    const QRect main = w->frameGeometry(), stats = form4->frameGeometry();
    QVERIFY2(free.contains(stats), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(stats.x())
                                                  .arg(stats.y())
                                                  .arg(stats.width())
                                                  .arg(stats.height())));
    // QRect::right() is the last column inside, so the difference of two right edges is the number
    // of columns between them. With a screen of 0 to 1919 and a main window of 100 to 899, there
    // are 1020 columns on the right and 100 on the left; a form 600 wide fits on the right.
    const bool room =
        free.right() - main.right() >= stats.width() || main.left() - free.left() >= stats.width();
    if (room)
      QVERIFY(!stats.intersects(main));
    else
      QVERIFY(stats.intersects(main));
    // A window that nobody placed can end up at the origin, which would satisfy the checks above
    // by chance.
    QVERIFY(stats.topLeft() != QPoint(0, 0));
    // Closed and opened again, it stays where it was.
    form4->move(form4->pos() + QPoint(-3, 5));
    // Read back after the move, which took the form off the place it was given on opening. Were it
    // placed anew on reopening, the position would differ.
    const QPoint moved = form4->pos();
    form4->close();
    QTest::keyClick(w.form.get(), Qt::Key_F2);
    QCOMPARE(form4->pos(), moved);
  }

  // "Save counts…" and "Save picture…" on a full disk (or, where no small file system can be
  // mounted, under a file-size limit): the old file stays as it was, no temporary is left, and
  // the message names the file and the system's reason.
  void saveThatFailsKeepsTheOldFile_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("counts") << false;
    QTest::newRow("picture") << true;
  }
  void saveThatFailsKeepsTheOldFile() {
    QFETCH(bool, picture);
    Window w;
    auto* form4 = Control<TForm4>(w, "Form4");
    UseGapTask(w);
    Steps(w, 20);
    QTest::keyClick(w.form.get(), Qt::Key_F2);
    const QString folder = w.dir.file(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(folder));
    // Mounted before the old file is written, so that the file lies on the small disk. Declared
    // after w, it is destroyed before w and its folder are.
    const testing::SmallTmpfs disk(QFile::encodeName(folder).toStdString(), 16);
    const QString name =
        folder + (picture ? QStringLiteral("/figures.png") : QStringLiteral("/counts.csv"));
    const QByteArray old("the user's figures\n");
    {
      // The block closes the file, which writes out its buffer, before the disk is filled.
      QFile f(name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    w.dialogs.saveName = name;
    if (disk.Ok()) {
      // Filled only now, since the old file needs its own room first. What is left is too little
      // for the new one.
      disk.Fill();
      (picture ? Control<QPushButton>(*form4, "Button1") : Control<QPushButton>(*form4, "Button2"))
          ->click();
    } else {
      // The limit lasts for the click alone and is lifted at the end of the block, before the
      // results are checked.
      const testing::FileSizeLimit limit(8);
      (picture ? Control<QPushButton>(*form4, "Button1") : Control<QPushButton>(*form4, "Button2"))
          ->click();
    }
    QCOMPARE(testing::ReadBytes(name), old);
    // On the small disk two files are right, the old one and the one that fills it; under the
    // limit just the old one. Hidden files count too, so a temporary with a leading dot would be
    // noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), disk.Ok() ? 2 : 1);
    QCOMPARE(w.dialogs.errors.size(), 1);
    const QString message = w.dialogs.errors[0];
    QVERIFY2(message.startsWith('"' + name + QStringLiteral("\": cannot be written: ")),
             qPrintable(message));
    QVERIFY2(message.contains(disk.Ok() ? QLatin1String("No space left on device")
                                        : QLatin1String("File too large")),
             qPrintable(message));
    // Without its first letter the text matches both "Unknown" and "unknown", the wording used
    // when no system reason was found.
    QVERIFY2(!message.contains(QLatin1String("nknown error")), qPrintable(message));
  }

  void updatesLiveInRunModeAndRestsWhenHidden() {
    Window w;
    auto* button5 = Control<QPushButton>(w, "Button5");
    auto* form4 = Control<TForm4>(w, "Form4");
    UseGapTask(w);
    QTest::keyClick(w.form.get(), Qt::Key_F2);
    QVERIFY(form4->isVisible());
    QVERIFY(Control<QTimer>(*form4, "Timer1")->isActive());
    QVERIFY(Control<QTimer>(*form4, "Timer1")->interval() >= 200);  // a few times a second at most
    button5->click();                                               // "Run"
    // Shown() is read without a call to Refresh(), so the deals can only appear through the form's
    // own updates. The wait runs the event loop that both the search and the timer need.
    QTRY_VERIFY_WITH_TIMEOUT(form4->Shown().snapshot.counts.deals > 0, 3000);
    button5->click();  // "Stop"
    // Hiding must stop the timer, so that a hidden form costs no refreshes.
    form4->hide();
    QVERIFY(!Control<QTimer>(*form4, "Timer1")->isActive());
  }
};

}  // namespace velkor

// Creates the QApplication that widgets need and runs the slots. The class is defined in a source
// file, so its moc output has to be included below.
QTEST_MAIN(velkor::StatisticsWindowTest)
#include "statistics_window_test.moc"
