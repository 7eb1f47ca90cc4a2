#pragma once
// The main window: the card palette, the task group, the settings, run control and the results.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "editing/palette.h"
#include "editing/task_editor.h"
#include "editing/task_history.h"
#include "search/search_session.h"
#include "ui/window_front_end.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeySequence;
class QLabel;
class QMenu;
class QSettings;
class QShortcut;
class QMargins;
class QPushButton;
class QSplitter;
class QTimer;

namespace velkor {

class Dialogs;
class FoldWindow;
class GuideWindow;
struct TaskLine;
class Placement;
class ResultListBox;
class TaskEdit;
class TForm2;
class TForm3;
class TForm4;

inline constexpr int kLockedControlCount = 20;

// Enabled states saved by the last LockControls; false before the first.
struct SavedStates {
  std::array<bool, kPaletteCapacity + 1> palette{};  // 1-based, like Palette
  std::map<QString, bool> controls;                  // by object name
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `seed`: the random source's seed; none seeds it from the clock. Also makes the progress and
  // About windows, hidden.
  explicit TForm1(Dialogs& dialogs, std::optional<std::uint64_t> seed = std::nullopt,
                  QWidget* parent = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;  // owns its controls and the scratch file
  TForm1& operator=(const TForm1&) = delete;

  const SavedStates& SavedEnabled() const { return SavedEnabled_; }
  bool Running() const { return Running_; }
  int PaletteCount() const { return PaletteCount_; }
  const TaskEditor& Editor() const { return editor_; }
  // The window's search, for its narrow queries.
  const SearchSession& Session() const { return session_; }
  // The factor by which the designed geometry is scaled to show the desktop's font whole.
  double Scale() const { return scale_; }
  // Lays the window out at the design times `f` and tells whether every text then fits.
  bool FitsAt(double f);
  // "Open" without its dialog: the task file's task replayed, or a message saying why not.
  void OpenTaskFile(const QString& fileName);
  // Where the window keeps its place, size and splitters, the task files' folder and the recent
  // tasks from one run to the next; brought back at once, kept at every change and on closing.
  // Without a store (as at first) they last for this run only.
  void Remember(QSettings* store);
  static constexpr int kRecentCount = 5;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private Q_SLOTS:
  // A slot, so that a test reaches its own guard, which no click can while Run is disabled.
  void Button5Click();

 private:
  // The window's own adapter to the search: it reads the settings from these controls and fills
  // the result lists, so it sees them as the window does.
  friend class WindowFrontEnd;

  // Handlers, named after their control and event.
  void FormCreate();
  void FormClose();
  void BuildPalette(bool create);
  void AddTaskCard(QPushButton* button);
  void Edit1Change();
  void Edit1MouseUp();
  void Button1Click();
  void Button7Click();
  void Button2Click();
  void Timer1Timer();
  void LockControls();
  void UnlockControls();
  void Button6Click();
  void ListBox1MouseUp(Qt::MouseButton button, int x, int y);
  void ListBox2MouseUp(Qt::MouseButton button, int x, int y);
  void ListBox3MouseUp(Qt::MouseButton button, int x, int y);
  void Button3Click();
  void Button4Click();
  void Button8Click();
  void ComboBox5Change();
  void ComboBox9Change();
  // The statistics window, shown and brought to the front; F2 shows it or, when shown, closes it.
  void ShowStatistics();
  void ToggleStatistics();

  // The task as text (task_input.cpp).
  void createTaskInput();
  bool TaskEditable() const;
  // Runs an edit of the task and keeps the state before it for Undo, if the edit changed it.
  void RecordEdit(const std::function<void()>& edit);
  void RefreshUndo();
  void RestoreSnapshot(const TaskSnapshot& snapshot);
  void UndoEdit();
  void RedoEdit();
  void CopyTask();
  void PasteTask();
  void TypeIntoTask(const QString& text);
  void TakeBackLastCard();
  // The notation the line shows, then one palette step per code, as "Open" replays a file;
  // returns what was left out.
  std::vector<std::string> ReplayTask(const TaskLine& line);
  // Reads and replays a task file; a name that nothing has is an error or, where the user chose
  // it in the dialog, nothing.
  void OpenTask(const QString& name, bool missingIsError);
  // What is kept between runs (window_memory.cpp).
  void createMemory();
  void KeepPlace();
  QString TaskDialogName() const;
  // A task file opened or saved: its folder is where the dialogs start, and it heads the recent.
  void TaskFileUsed(const QString& fileName);
  void ForgetRecent(const QString& fileName);
  QMenu* RecentMenu();
  QString LeftOutMessage(const QString& source, const std::vector<std::string>& left) const;

  QFrame* Panel1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  TaskEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button7 = nullptr;
  QGroupBox* GroupBox6 = nullptr;
  QLabel* Label7 = nullptr;
  QComboBox* ComboBox7 = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* ComboBox8 = nullptr;
  QLabel* Label5 = nullptr;
  QComboBox* ComboBox9 = nullptr;
  QPushButton* Button8 = nullptr;
  QGroupBox* GroupBox9 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QGroupBox* GroupBox7 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QFrame* Panel2 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  ResultListBox* ListBox1 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QPushButton* Button6 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  ResultListBox* ListBox2 = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  ResultListBox* ListBox3 = nullptr;
  QTimer* Timer1 = nullptr;
  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  TForm4* Form4 = nullptr;

  // The combo box of a setting; none for the task.
  QComboBox* SettingBox(Setting s) const;
  // The twenty controls that locking saves, disables and restores.
  std::array<QWidget*, kLockedControlCount> LockedControls() const;
  // The state that the last LockControls saved for one of LockedControls(); false for another.
  bool SavedEnabledOf(const QWidget* control) const;

  // One function per area of the window.
  void createPanels();
  void createTaskGroup();
  void createSettings();
  void createResults();
  void ConnectHandlers();
  void createKeyboard();
  // A key that clicks `button` while it is enabled, whatever its caption becomes.
  QShortcut* BindKey(QPushButton* button, const QKeySequence& key,
                     Qt::ShortcutContext context = Qt::WindowShortcut);
  void MarkThresholds();
  // Input that arrived while the window was locked is handled before it is unlocked, so that what
  // aims at a locked control is dropped; Stop, Help and the result lists still respond.
  void DrainLockedInput();

  Placement* Layout(QWidget* container, QSize designed, QMargins inset);
  QRect PaletteRect(int index) const;
  void ApplyScale(double f);
  bool WholeTaskFits() const;
  void MirrorPalette();
  int PaletteIndex(const QPushButton* button) const;
  void ListBoxMouseUp(ResultListBox* clicked, ResultListBox* first, ResultListBox* second,
                      Qt::MouseButton button, QPoint point);
  void StopRunning();
  // A task whose own cards forbid every result: says so and tells "step" and "Run" to do nothing.
  bool RefuseHopelessTask();
  void RefreshResults();
  // One step of the search that "GM:" chooses; the message to show once the window is
  // unlocked, when a full search has dealt its last chain.
  QString SearchOneStep();
  // The plain title at once, and a full search's size once the change that ended the last one
  // is whole.
  void RestartFull();
  // The title of a full search: its size and time before the first chain, then its share done.
  QString FullTitle(const FullProgress& full) const;
  QString PlainTitle() const;
  void RefreshCaptions();
  // Help: the user's guide, in the window's own viewer.
  void ShowGuide();
  // A double click or Enter on a result line: how that result folds.
  void ShowFold(const ResultListBox* list, int row);
  static QString ErrorMessage(const std::exception& error);
  void ShowError(const QString& message);

  std::vector<Placement*> placements_;  // parents before children
  double scale_ = 1.0;
  QShortcut* stopKey_ = nullptr;
  GuideWindow* guide_ = nullptr;  // made on the first Help
  FoldWindow* fold_ = nullptr;    // made on the first result shown
  bool statisticsPlaced_ = false;
  QPointer<QWidget> lockedFocus_;  // the focus before the last lock
  bool unlocking_ = false;
  QElapsedTimer titleShown_;          // the title of a full search, last set
  bool windowCostsKnown_ = false;     // measured for the time of a full search
  QTimer* resultsRefresh_ = nullptr;  // repaints the results panel in Run mode
  bool holdEdit1_ = false;            // a replay shows its task once, at its end
  TaskHistory history_;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QString typed_;  // the first character of a code being typed
  QSettings* store_ = nullptr;
  QString taskFolder_;  // of the task file used last
  QStringList recent_;  // absolute names, newest first
  Dialogs& dialogs_;
  std::optional<std::uint64_t> seed_;
  std::array<QPushButton*, kPaletteCapacity + 1> Palette_{};  // 1-based
  int PaletteCount_ = 0;
  SavedStates SavedEnabled_;
  bool Running_ = false;
  TaskEditor editor_;
  WindowFrontEnd frontEnd_;
  SearchSession session_;
};

}  // namespace velkor
