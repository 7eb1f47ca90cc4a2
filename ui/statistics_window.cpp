#include "ui/statistics_window.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/errors.h"
#include "engine/replace_file.h"
#include "search/settings.h"
#include "ui/dialogs.h"
#include "ui/scale.h"
#include "ui/texts.h"

namespace velkor {
namespace {

// Values shown at least, so that a few results do not make a histogram of two fat bars.
constexpr int kFewestValues = 12;
// F and EFL of a result: at most 34 segments, at most 35 folds in one.
constexpr int kMostValue = kHistogramBins - 1;

// The window as designed for a 96-dpi screen with a small font; larger fonts ask for more.
constexpr QSize kDesignSize(520, 700);

// About the length of "0.775 % of deals fold down to two cards (95 %: 0.762–0.789 %), 1 in 129".
constexpr int kRateLineChars = 76;

// Room left and right of a histogram's texts.
constexpr int kTextInset = 6;

// The highest value to show: every value with results, the threshold, and a dozen at least.
int Highest(const Histogram& counts, int threshold) {
  int high = std::clamp(threshold, kFewestValues, kMostValue);
  for (int v = kMostValue; v > high; --v)
    if (counts[static_cast<std::size_t>(v)] != 0) return v;
  return high;
}

// "1 result", "2 results".
QString Results(std::uint64_t n) {
  if (n == 1) return QCoreApplication::translate("velkor::TForm4", "1 result");
  const int forms = n > 1000000 ? 1000000 + static_cast<int>(n % 100) : static_cast<int>(n);
  return QCoreApplication::translate("velkor::TForm4", "%1 results", nullptr, forms).arg(n);
}

QString ShareText(const QString& setting, const std::optional<double>& share, bool hasThreshold,
                  std::uint64_t results) {
  if (!hasThreshold)
    return setting + QCoreApplication::translate("velkor::TForm4", ": not a threshold");
  if (results == 0 || !share)
    return setting + QCoreApplication::translate("velkor::TForm4", ": no results yet");
  const QString pass = results == 1
                           ? QCoreApplication::translate("velkor::TForm4", ": %1 % of %2 passes")
                           : QCoreApplication::translate("velkor::TForm4", ": %1 % of %2 pass");
  return setting + pass.arg(QString::number(100 * *share, 'f', 1), Results(results));
}

// The colours of a histogram: its texts and background from the palette, the bars and the
// threshold lighter where the background is dark.
struct HistogramColours {
  explicit HistogramColours(const QPalette& p)
      : background(p.color(QPalette::Base)),
        text(p.color(QPalette::Text)),
        axis(p.color(QPalette::Mid)),
        dark(background.lightness() < 128),
        passing(dark ? QColor(102, 187, 106) : QColor(46, 125, 50)),
        failing(dark ? QColor(110, 110, 110) : QColor(176, 176, 176)),
        threshold(dark ? QColor(239, 83, 80) : QColor(198, 40, 40)) {}
  QColor background, text, axis;
  bool dark;
  QColor passing, failing, threshold;
};

QString Note(const StatSnapshot& s) {
  if (s.counts.deals == 0)
    return QCoreApplication::translate(
        "velkor::TForm4",
        "No deals since the task, \"RV:\", \"GM:\" or the notation last changed.");
  QString note = QCoreApplication::translate("velkor::TForm4",
                                             "Histograms of the %1 since the task changed; passed "
                                             "counts since the filters last changed.")
                     .arg(Results(s.counts.results));
  if (s.exact)
    note += QCoreApplication::translate("velkor::TForm4",
                                        "\nGM: Full \u2013 every chain of the task was dealt "
                                        "once: the rates are exact.");
  else if (s.oneLayout)
    note += QCoreApplication::translate("velkor::TForm4",
                                        "\nRV: One \u2013 every deal used the one layout drawn: "
                                        "the figures describe that layout, not the whole task.");
  return note;
}

}  // namespace

HistogramView::HistogramView(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAccessibleName(title_);
  setToolTip(title_);
}

// Room for the heading on two lines, the value labels and a plot about a line high: small enough
// for all three on a screen at twice the scale. The hint asks for no more height, since the
// scroll area lays the figures out at their hinted heights; the views grow into the room the
// window has.
QSize HistogramView::minimumSizeHint() const {
  const int line = fontMetrics().height();
  return {std::max(300, 20 * fontMetrics().averageCharWidth()), 4 * line + line / 2 + 24};
}

QSize HistogramView::sizeHint() const {
  return {std::max(460, 36 * fontMetrics().averageCharWidth()), minimumSizeHint().height()};
}

void HistogramView::SetBins(std::vector<Bin> bins, std::optional<std::size_t> cut,
                            const QString& share) {
  bins_ = std::move(bins);
  cut_ = cut;
  if (share != share_) {
    share_ = share;
    // Whole here even when the picture has to elide it.
    setAccessibleDescription(share_);
    setToolTip(share_.isEmpty() ? title_ : title_ + QLatin1Char('\n') + share_);
  }
  update();
}

void HistogramView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const HistogramColours colour(palette());
  p.fillRect(rect(), colour.background);
  p.setPen(colour.axis);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QFontMetrics fm = p.fontMetrics();
  const int line = fm.height();

  // The share has a line of its own under the title, so that no count can run into it and the
  // plot stays put while the count grows; each is elided only when the view is narrower than it.
  QFont bold = p.font();
  bold.setBold(true);
  const QRect title(kTextInset, 2, width() - 2 * kTextInset, line);
  const QRect shareBox = title.translated(0, line + 2);
  p.setFont(bold);
  p.setPen(colour.text);
  p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(bold).elidedText(title_, Qt::ElideRight, title.width()));
  p.setFont(font());
  p.setPen(colour.threshold);
  p.drawText(shareBox, Qt::AlignLeft | Qt::AlignVCenter,
             fm.elidedText(share_, Qt::ElideRight, shareBox.width()));
  if (bins_.empty()) return;

  std::uint64_t most = 1;
  for (const Bin& b : bins_) most = std::max(most, b.count);
  const QString top = QString::number(most);
  const int axis = fm.horizontalAdvance(top) + 8;
  // The count at the top of the axis is centred on the plot's top: keep it clear of the share.
  const int plotTop = shareBox.bottom() + line / 2 + 4;
  const QRect plot(axis, plotTop, width() - axis - 6, height() - line - 6 - plotTop);
  if (plot.width() < 10 || plot.height() < 10) return;

  p.setPen(colour.text);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.drawText(QRect(0, plot.top() - line / 2, axis - 4, line), Qt::AlignRight | Qt::AlignVCenter,
             top);
  p.drawText(QRect(0, plot.bottom() - line / 2, axis - 4, line), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("0"));

  const double width = static_cast<double>(plot.width()) / static_cast<double>(bins_.size());
  int widest = 0;
  for (const Bin& b : bins_) widest = std::max(widest, fm.horizontalAdvance(b.label));
  const std::size_t every =
      std::max<std::size_t>(1, static_cast<std::size_t>((widest + 4) / std::max(1.0, width)) + 1);
  for (std::size_t i = 0; i < bins_.size(); ++i) {
    const Bin& b = bins_[i];
    const int left = plot.left() + static_cast<int>(static_cast<double>(i) * width);
    const int right = plot.left() + static_cast<int>(static_cast<double>(i + 1) * width);
    const int h = static_cast<int>(static_cast<double>(plot.height()) *
                                   static_cast<double>(b.count) / static_cast<double>(most));
    if (h > 0)
      p.fillRect(QRect(left + 1, plot.bottom() - h, std::max(1, right - left - 2), h),
                 b.passes ? colour.passing : colour.failing);
    if (i % every == 0) {
      p.setPen(colour.text);
      p.drawText(QRect(left - 20, plot.bottom() + 2, right - left + 40, line), Qt::AlignHCenter,
                 b.label);
    }
  }
  if (cut_) {
    const int x = plot.left() + static_cast<int>(static_cast<double>(*cut_) * width);
    p.setPen(QPen(colour.threshold, 2, Qt::DashLine));
    p.drawLine(x, plot.top() - 4, x, plot.bottom());
  }
}

TForm4::TForm4(Dialogs& dialogs, std::function<StatisticsView()> source, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), source_(std::move(source)) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(tr("Statistics"));

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAutoFillBackground(true);
  auto* figures = new QVBoxLayout(Panel1);
  auto label = [&](const char* name) {
    auto* l = new QLabel(Panel1);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures->addWidget(l);
    return l;
  };
  Label1 = label("Label1");
  Label2 = label("Label2");
  Label3 = label("Label3");
  auto histogram = [&](const char* name, const char* title) {
    auto* h = new HistogramView(QCoreApplication::translate("velkor::TForm4", title), Panel1);
    h->setObjectName(QString::fromLatin1(name));
    figures->addWidget(h, 1);
    return h;
  };
  Histogram1 = histogram("Histogram1", QT_TRANSLATE_NOOP("velkor::TForm4", "F (segments)"));
  Histogram2 = histogram("Histogram2",
                         QT_TRANSLATE_NOOP("velkor::TForm4", "EFL (most folds in one segment)"));
  Histogram3 = histogram("Histogram3", QT_TRANSLATE_NOOP("velkor::TForm4", "CSI pattern"));

  Button1 = new QPushButton(tr("Save picture\u2026"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(tr("Save counts\u2026"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(tr("Close"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addSpacing(buttons->spacing() * 2);
  buttons->addWidget(Button3);
  // The figures scroll only when even their smallest size is more than the screen holds; the
  // buttons stay in view.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollBox1"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(Panel1);
  auto* whole = new QVBoxLayout(this);
  whole->addWidget(scroll, 1);
  whole->addLayout(buttons);
  resize(CappedToScreen(this, StartSize()));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kRefreshMs);
  connect(Timer1, &QTimer::timeout, this, &TForm4::Refresh);
  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QWidget::close);
  // F2 and F9 are the main window's, for every window of the program.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
    connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

// What the figures and the buttons ask for at the font in use, and the designed size at least;
// the caller caps it to the screen.
QSize TForm4::StartSize() const {
  const int frame = 2 * layout()->contentsMargins().top() + layout()->spacing();
  // Plots about six lines high each, beyond the smallest histograms.
  const int plots = 3 * 6 * fontMetrics().height();
  const QSize figures = Panel1->sizeHint() + QSize(0, plots + Button1->sizeHint().height() + frame);
  // Wide enough for a rate with its interval on one line, so that the texts take fewer lines.
  const int rates = kRateLineChars * fontMetrics().averageCharWidth() + 2 * frame;
  return figures.expandedTo(kDesignSize).expandedTo(QSize(rates, 0));
}

void TForm4::showEvent(QShowEvent* event) {
  Refresh();
  Timer1->start();
  QWidget::showEvent(event);
}

void TForm4::hideEvent(QHideEvent* event) {
  Timer1->stop();
  QWidget::hideEvent(event);
}

void TForm4::Refresh() {
  shown_ = source_();
  const StatSnapshot& s = shown_.snapshot;
  Label1->setText(TranslatedPhrases(QString::fromStdString(ResultRateText(s))));
  Label2->setText(TranslatedPhrases(QString::fromStdString(PassedRateText(s))));
  Label3->setText(Note(s));
  ShowHistograms();
}

void TForm4::ShowHistograms() {
  const StatCounts& c = shown_.snapshot.counts;
  const StatThresholds& t = shown_.thresholds;
  const FilterShares shares = SharesOf(c, t);

  // F passes at or below L(F), EFL at or above its threshold; bar i shows value i + 1.
  auto values = [&](const Histogram& counts, const std::optional<int>& threshold, bool atMost) {
    std::vector<HistogramView::Bin> bins;
    const int high = Highest(counts, threshold.value_or(0) + (atMost ? 1 : 0));
    for (int v = 1; v <= high; ++v)
      bins.push_back({QString::number(v), counts[static_cast<std::size_t>(v)],
                      !threshold || (atMost ? v <= *threshold : v >= *threshold)});
    std::optional<std::size_t> cut;
    if (threshold)
      cut = static_cast<std::size_t>(
          std::clamp(atMost ? *threshold : *threshold - 1, 0, static_cast<int>(bins.size())));
    return std::pair(bins, cut);
  };
  auto [f, fCut] = values(c.f, t.lf, true);
  Histogram1->SetBins(f, fCut,
                      ShareText(QStringLiteral("L(F) <= %1").arg(t.lf.value_or(0)), shares.lf,
                                t.lf.has_value(), c.results));
  auto [efl, eflCut] = values(c.efl, t.efl, false);
  Histogram2->SetBins(efl, eflCut,
                      ShareText(QStringLiteral("EFL>= %1").arg(t.efl.value_or(0)), shares.efl,
                                t.efl.has_value(), c.results));

  std::vector<HistogramView::Bin> csi;
  std::optional<std::size_t> csiCut;
  for (std::size_t k = 0; k < kCsiOrder.size(); ++k) {
    const int p = kCsiOrder[k];
    const bool passes = !t.csiYes || CsiYesCount(p) >= *t.csiYes;
    if (passes && !csiCut && t.csiYes) csiCut = k;
    csi.push_back(
        {QString::fromStdString(CsiPatternName(p)), c.csi[static_cast<std::size_t>(p)], passes});
  }
  Histogram3->SetBins(
      csi, csiCut,
      ShareText(QStringLiteral("CSI >= %1")
                    .arg(QString::fromStdString(CsiItem(std::clamp(t.csiYes.value_or(0), 0, 3)))),
                shares.csi, t.csiYes.has_value(), c.results));
}

void TForm4::Button1Click() {
  const QString name =
      dialogs_.SaveFileName(this, StartName(QStringLiteral("png")), QStringLiteral("png"));
  if (name.isEmpty()) return;
  Refresh();
  // Encoded in memory first, so that the file is written by the one routine that replaces files.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !Panel1->grab().save(&buffer, "PNG"))
    return ShowError(
        tr("\"%1\": cannot be written (the picture cannot be encoded as PNG)").arg(name));
  Save(name, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

void TForm4::Button2Click() {
  const QString name =
      dialogs_.SaveFileName(this, StartName(QStringLiteral("csv")), QStringLiteral("csv"));
  if (name.isEmpty()) return;
  Refresh();
  Save(name, StatisticsCsv(shown_.snapshot));
}

QString TForm4::StartName(const QString& suffix) const {
  const QString name = QStringLiteral("*.") + suffix;
  return folder_.isEmpty() ? name : folder_ + QLatin1Char('/') + name;
}

void TForm4::Save(const QString& name, std::string_view bytes) {
  try {
    ReplaceFile(QFile::encodeName(name).toStdString(), bytes);
    folder_ = QFileInfo(name).absolutePath();
  } catch (const IoError& e) {
    ShowError(QStringLiteral("\"%1\": %2").arg(name, QString::fromLocal8Bit(e.Reason())));
  }
}

void TForm4::ShowError(const QString& message) {
  dialogs_.ShowError(this, message);
}

}  // namespace velkor
