#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "search/chain_line_reader.h"
#include "search/filters.h"
#include "search/settings.h"
#include "ui/about_window.h"
#include "ui/application.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/fold_window.h"
#include "ui/guide_window.h"
#include "ui/progress_window.h"
#include "ui/scale.h"
#include "ui/statistics_window.h"
#include "ui/task_file.h"
#include "ui/texts.h"

namespace velkor {

TForm1::TForm1(Dialogs& dialogs, std::optional<std::uint64_t> seed, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      seed_(seed),
      editor_(TablesFor(Notation::Ru)),
      frontEnd_(*this),
      session_(frontEnd_, seed) {
  createPanels();
  createTaskGroup();
  createSettings();
  createResults();
  FormCreate();
  ConnectHandlers();
  createKeyboard();
  createTaskInput();
  createMemory();
  setWindowIcon(ProgramIcon());
  Form2 = new TForm2(dialogs_, this);
  Form3 = new TForm3(this);
  const double f = SmallestScale([this](double scale) { return FitsAt(scale); });
  FitsAt(f);
  const QSize start = CappedToScreen(this, size());
  setMinimumSize(start);
  resize(start);
  move(OnScreen(this, QPoint(145, 118)));
  Form3->SetLinkHandler([this](const QString& address) {
    if (dialogs_.OpenUrl(QUrl(address))) return;
    Form3->accept();  // the guide is read beside the main window, not under a modal one
    ShowGuide();
  });
  Form4 = new TForm4(
      dialogs_,
      [this] {
        return StatisticsView{session_.Statistics(), ThresholdsOf(frontEnd_)};
      },
      this);
  auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
  f2->setContext(Qt::ApplicationShortcut);
  connect(f2, &QShortcut::activated, this, &TForm1::ToggleStatistics);
  // The same window from the result lists' menu; F2 is shown beside it as a hint only, the
  // shortcut above owns the key.
  auto* statistics = new QAction(tr("Statistics\u2026"), this);
  statistics->setObjectName(QStringLiteral("Statistics"));
  statistics->setShortcut(QKeySequence(Qt::Key_F2));
  statistics->setShortcutContext(Qt::WidgetShortcut);
  connect(statistics, &QAction::triggered, this, &TForm1::ShowStatistics);
  for (ResultListBox* list : {ListBox1, ListBox2, ListBox3}) list->AddMenuAction(statistics);
}

TForm1::~TForm1() {
  // Children die after this object's members: keep them from calling into it meanwhile.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void TForm1::FormCreate() {
  session_.Seed(seed_);
  session_.SetNotation(Notation::Ru);
  PaletteCount_ = 0;
  BuildPalette(true);
  Running_ = false;
  ListBox1->clear();
  ListBox2->clear();
  ListBox3->clear();
  session_.TaskChanged();
  SetGroupCaption(GroupBox2, FromCp1251(TaskEditor::LengthCaptionFor(0)));
  editor_.SetChangeHandler([this] { Edit1Change(); });
}

void TForm1::ConnectHandlers() {
  connect(Edit1, &TaskEdit::MouseReleased, this, &TForm1::Edit1MouseUp);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
  connect(ComboBox5, &QComboBox::currentTextChanged, this, &TForm1::ComboBox5Change);
  connect(ComboBox9, &QComboBox::currentTextChanged, this, &TForm1::ComboBox9Change);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  // A new test makes the passed counts mean something else; a new "GM:" or "RV:" everything.
  std::vector<QComboBox*> filters{ComboBox5, ComboBox6};  // the power transit's
  for (const ThresholdTest& t : ThresholdTests()) filters.push_back(SettingBox(t.setting));
  for (QComboBox* filter : filters)
    connect(filter, &QComboBox::currentTextChanged, this, [this] { session_.FiltersChanged(); });
  connect(ComboBox7, &QComboBox::currentTextChanged, this, [this](const QString& gm) {
    session_.GmChanged(gm.toStdString() == kFullGm);  // compared exactly, letter case included
    RestartFull();
  });
  connect(ComboBox8, &QComboBox::currentTextChanged, this, [this] { session_.ScopeChanged(); });
  connect(resultsRefresh_, &QTimer::timeout, this, &TForm1::RefreshResults);
  connect(ListBox1, &ResultListBox::MouseReleased, this,
          [this](Qt::MouseButton b, const QPoint& p) { ListBox1MouseUp(b, p.x(), p.y()); });
  connect(ListBox2, &ResultListBox::MouseReleased, this,
          [this](Qt::MouseButton b, const QPoint& p) { ListBox2MouseUp(b, p.x(), p.y()); });
  connect(ListBox3, &ResultListBox::MouseReleased, this,
          [this](Qt::MouseButton b, const QPoint& p) { ListBox3MouseUp(b, p.x(), p.y()); });
  for (ResultListBox* list : {ListBox1, ListBox2, ListBox3})
    connect(list, &ResultListBox::LineActivated, this,
            [this, list](int row) { ShowFold(list, row); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A close that arrives while the build shows its progress waits for the step to end.
  if (session_.StepBusy()) {
    event->ignore();
    return;
  }
  if (unlocking_) {  // the palette is being restored: close right after
    event->ignore();
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  KeepPlace();
  FormClose();
  event->accept();
}

void TForm1::FormClose() {
  if (Running_) StopRunning();
  for (int i = 1; i <= PaletteCount_; ++i) {
    delete Palette_[i];
    Palette_[i] = nullptr;
  }
  PaletteCount_ = 0;
  // Only a "variants" that this run wrote, and only a regular file.
  session_.Close();
}

int TForm1::PaletteIndex(const QPushButton* button) const {
  for (int i = 1; i <= PaletteCount_; ++i)
    if (Palette_[i] == button) return i;
  return 0;
}

void TForm1::MirrorPalette() {
  for (int i = 1; i <= PaletteCount_; ++i) Palette_[i]->setEnabled(editor_.Enabled(i));
  SetGroupCaption(GroupBox2, FromCp1251(editor_.LengthCaption()));
}

void TForm1::AddTaskCard(QPushButton* button) {
  const int index = PaletteIndex(button);
  if (index == 0) return;
  editor_.AddTaskCard(index);
  MirrorPalette();
}

void TForm1::Edit1Change() {
  typed_.clear();
  if (!holdEdit1_) Edit1->setText(FromCp1251(editor_.Task()));
  Button2->setEnabled(editor_.StepRunEnabled());
  Button5->setEnabled(editor_.StepRunEnabled());
  session_.TaskChanged();
  RestartFull();
  if (PaletteCount_ >= kGapButton) Palette_[kGapButton]->setEnabled(editor_.Enabled(kGapButton));
}

void TForm1::ShowGuide() {
  if (guide_ == nullptr) {
    guide_ =
        new GuideWindow([this] { dialogs_.ShowModal(*Form3); },
                        [this](const QUrl& address) { dialogs_.OpenUrl(address); }, scale_, this);
    guide_->setWindowFlag(Qt::Window);
  }
  guide_->ShowAt();
}

void TForm1::ShowFold(const ResultListBox* list, int row) {
  if (row < 0 || row >= list->count()) return;
  // Every list's line begins with its result's number; the chain line in ListBox1 holds the deal
  // and the fold line in ListBox2 the figures, whichever list was clicked.
  const QString line = list->text(row);
  const qsizetype dot = line.indexOf(QLatin1Char('.'));
  if (dot <= 0) return;
  const QString prefix = line.left(dot + 1);
  auto find = [&prefix](const ResultListBox* in) -> QString {
    for (int r = 0; r < in->count(); ++r)
      if (in->text(r).startsWith(prefix)) return in->text(r);
    return {};
  };
  const std::optional<ReadChainLineResult> chain = ReadResultChainLine(ToCp1251(find(ListBox1)));
  if (!chain) return;
  FoldShown shown{chain->number, chain->notation, chain->dealt, find(ListBox2)};
  if (fold_ == nullptr) {
    fold_ = new FoldWindow(dialogs_, scale_, this);
    fold_->setWindowFlag(Qt::Window);
  }
  fold_->Show(shown);
}

void TForm1::ShowStatistics() {
  if (!statisticsPlaced_) {
    // Beside the main window the first time; later where the user left it.
    Form4->move(BesideOf(Form4, this));
    statisticsPlaced_ = true;
  }
  Form4->showNormal();
  Form4->raise();
  Form4->activateWindow();
  Form4->Refresh();
}

void TForm1::ToggleStatistics() {
  if (Form4->isVisible() && !Form4->isMinimized())
    Form4->close();
  else
    ShowStatistics();
}

void TForm1::Edit1MouseUp() {
  Button1->setEnabled(!Edit1->selectedText().isEmpty());
}

void TForm1::Button1Click() {
  Button1->setEnabled(false);
  if (!Edit1->hasSelectedText()) return;
  const int start = Edit1->selectionStart() + 1;
  const auto length = static_cast<int>(Edit1->selectedText().size());
  RecordEdit([&] {
    if (editor_.DeleteSelected(start, length)) MirrorPalette();
  });
}

void TForm1::Button7Click() {
  RecordEdit([this] {
    editor_.ClearTask();
    MirrorPalette();
  });
}

QString TForm1::ErrorMessage(const std::exception& error) {
  if (const auto* file = dynamic_cast<const TaskFileError*>(&error)) return file->Message();
  // The engine's and the search's messages are Windows-1251, in English; their common phrases
  // are shown in the user's language.
  return TranslatedPhrases(FromCp1251(error.what()));
}

void TForm1::ShowError(const QString& message) {
  dialogs_.ShowError(this, message);
}

}  // namespace velkor
