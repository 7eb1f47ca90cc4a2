#pragma once
// The statistics window: how often deals fold down to two cards and pass the filters, with the
// 95 % intervals, and histograms of F, EFL and the CSI pattern with the filter thresholds on them.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "search/statistics.h"

class QLabel;
class QPushButton;
class QTimer;

namespace velkor {

class Dialogs;

// The figures the window shows: the search's statistics and the thresholds in force.
struct StatisticsView {
  StatSnapshot snapshot;
  StatThresholds thresholds;
};

// One histogram: a bar per value, the values that pass the threshold in colour, a line at the
// threshold and the share of results that pass it.
class HistogramView : public QWidget {
  Q_OBJECT

 public:
  struct Bin {
    QString label;
    std::uint64_t count = 0;
    bool passes = true;
  };

  explicit HistogramView(const QString& title, QWidget* parent = nullptr);

  // `cut`: the bar before which the threshold line stands (bins.size() for after the last);
  // none without a threshold.
  void SetBins(std::vector<Bin> bins, std::optional<std::size_t> cut, const QString& share);
  const std::vector<Bin>& Bins() const { return bins_; }
  std::optional<std::size_t> Cut() const { return cut_; }
  const QString& ShareText() const { return share_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  std::vector<Bin> bins_;
  std::optional<std::size_t> cut_;
  QString share_;
};

class TForm4 : public QWidget {
  Q_OBJECT

 public:
  // `source` gives the figures at every refresh.
  TForm4(Dialogs& dialogs, std::function<StatisticsView()> source, QWidget* parent = nullptr);

  // Takes the figures anew and shows them.
  void Refresh();
  const StatisticsView& Shown() const { return shown_; }

  // Where both dialogs start: the folder of the file saved last; empty, the working directory.
  const QString& Folder() const { return folder_; }
  void SetFolder(const QString& folder) { folder_ = folder; }

  // Refreshes while shown, at this pace: often enough to watch, rarely enough to cost nothing.
  static constexpr int kRefreshMs = 250;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // "Save picture…" (PNG of the figures) and "Save counts…" (CSV).
  void Button1Click();
  void Button2Click();
  QSize StartSize() const;
  void ShowHistograms();
  void ShowError(const QString& message);
  // Writes a saved file through ReplaceFile; a failure is shown, naming the file.
  void Save(const QString& name, std::string_view bytes);

  // The dialog's start name for files of `suffix`.
  QString StartName(const QString& suffix) const;

  Dialogs& dialogs_;
  std::function<StatisticsView()> source_;
  QString folder_;
  StatisticsView shown_;

  QWidget* Panel1 = nullptr;  // the figures: texts and histograms, as saved in the picture
  QLabel* Label1 = nullptr;   // share of deals that fold down to two cards
  QLabel* Label2 = nullptr;   // share of deals that pass the filters
  QLabel* Label3 = nullptr;   // what the figures describe
  HistogramView* Histogram1 = nullptr;  // F
  HistogramView* Histogram2 = nullptr;  // EFL
  HistogramView* Histogram3 = nullptr;  // CSI
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;  // "Close"
  QTimer* Timer1 = nullptr;
};

}  // namespace velkor
