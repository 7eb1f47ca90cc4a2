// "step", "Run" / "Stop", the timer, and the locking of the window around the search.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "engine/errors.h"
#include "engine/hopeless_task.h"
#include "engine/task_text.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/texts.h"

namespace velkor {
namespace {

// In Run mode the results panel is painted at this pace rather than after every step, and less
// often where a repaint takes longer (a large window, a slow machine): painting then takes at most
// about 1/kPaintShare of the time, and the lists still move at least twice a second.
constexpr int kFastestRefreshMs = 50;
constexpr int kSlowestRefreshMs = 500;
constexpr int kPaintShare = 40;

}  // namespace

std::array<QWidget*, kLockedControlCount> TForm1::LockedControls() const {
  return {Button1,   Button2,   Button3,   Button4,   Button5,   Button6,   Button7,
          CheckBox1, CheckBox2, CheckBox3, ComboBox1, ComboBox2, ComboBox3, ComboBox4,
          ComboBox5, ComboBox6, ComboBox7, ComboBox8, ComboBox9, Edit1};
}

bool TForm1::SavedEnabledOf(const QWidget* control) const {
  const auto saved = SavedEnabled_.controls.find(control->objectName());
  return saved != SavedEnabled_.controls.end() && saved->second;
}

void TForm1::LockControls() {
  // Focus leaves the window's controls first: a key pressed now must not reach whichever control
  // Qt would move the focus to.
  QWidget* focus = QApplication::focusWidget();
  lockedFocus_ = focus != nullptr && focus->window() == this ? focus : nullptr;
  if (lockedFocus_) lockedFocus_->clearFocus();
  for (int i = 1; i <= PaletteCount_; ++i) {
    SavedEnabled_.palette[i] = Palette_[i]->isEnabled();
    Palette_[i]->setEnabled(false);
  }
  for (QWidget* control : LockedControls()) {
    SavedEnabled_.controls[control->objectName()] = control->isEnabled();
    control->setEnabled(false);
  }
}

void TForm1::DrainLockedInput() {
  unlocking_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  unlocking_ = false;
}

void TForm1::UnlockControls() {
  DrainLockedInput();
  for (int i = 1; i <= PaletteCount_; ++i) Palette_[i]->setEnabled(SavedEnabled_.palette[i]);
  for (QWidget* control : LockedControls()) control->setEnabled(SavedEnabledOf(control));
  if (lockedFocus_ && lockedFocus_->isEnabled()) lockedFocus_->setFocus(Qt::OtherFocusReason);
}

bool TForm1::RefuseHopelessTask() {
  if (!HopelessTask(editor_.Task(), session_.Tables())) return false;
  // Before any lock, deal or log: the window stays as it is, and the keys with it.
  dialogs_.ShowMessage(
      this, tr("No chain of this task can fold down to two cards: in each of its chains some card "
               "has no card of its rank or suit two or more places to its right, so it can never "
               "be taken out.\n\nNothing was dealt. Change the task to search it."));
  return true;
}

void TForm1::Button2Click() {
  if (RefuseHopelessTask()) return;
  LockControls();
  setCursor(Qt::WaitCursor);
  Button2->setCursor(Qt::WaitCursor);
  // The window is unlocked with default cursors before any message shows.
  QString failure, ended;
  try {
    ended = SearchOneStep();
  } catch (const BuildCancelled&) {
    // The user's own choice: nothing to tell.
  } catch (const std::exception& e) {
    failure = ErrorMessage(e);
    RefreshCaptions();
  }
  Button2->unsetCursor();
  unsetCursor();
  UnlockControls();
  if (!failure.isNull()) ShowError(failure);
  if (!ended.isNull()) dialogs_.ShowMessage(this, ended);
}

void TForm1::Button5Click() {
  if (TaskLength(editor_.Task()) < kDeckSize) return;
  if (!Running_ && RefuseHopelessTask()) return;
  Running_ = !Running_;
  if (Running_) {
    Button5->setText(Translated("Stop"));
    setCursor(Qt::BusyCursor);
    LockControls();
    Button5->setEnabled(true);
    Button5->setFocus(Qt::OtherFocusReason);  // Space stops the search
    stopKey_->setEnabled(true);
    // Painting every step's lines and counts would cost more than the step itself.
    Panel2->setUpdatesEnabled(false);
    resultsRefresh_->start(kFastestRefreshMs);
    Timer1->start();  // ticks only in Run mode, so an idle window costs no processor time
  } else {
    StopRunning();
  }
}

void TForm1::StopRunning() {
  Running_ = false;
  frontEnd_.TakeDeferredCaptions();
  RefreshCaptions();
  for (ResultListBox* list : {ListBox1, ListBox2, ListBox3}) list->SyncScrollBars();
  stopKey_->setEnabled(false);
  Timer1->stop();
  resultsRefresh_->stop();
  Panel2->setUpdatesEnabled(true);
  Button5->setText(Translated("Run"));
  unsetCursor();
  UnlockControls();
  // Run mode sets a full search's title only now and then: the share at the stop.
  if (const auto full = session_.Full(); full && !full->done) setWindowTitle(FullTitle(*full));
}

void TForm1::RefreshResults() {
  if (frontEnd_.TakeDeferredCaptions()) RefreshCaptions();
  for (ResultListBox* list : {ListBox1, ListBox2, ListBox3}) list->SyncScrollBars();
  QElapsedTimer painting;
  painting.start();
  Panel2->setUpdatesEnabled(true);
  Panel2->repaint();
  Panel2->setUpdatesEnabled(false);
  const qint64 paused = painting.nsecsElapsed() * kPaintShare / 1000000;  // ms
  resultsRefresh_->setInterval(
      static_cast<int>(std::clamp<qint64>(paused, kFastestRefreshMs, kSlowestRefreshMs)));
}

void TForm1::Timer1Timer() {
  // The progress of a build lets the timer tick inside the step.
  if (!Running_ || session_.StepBusy()) return;
  try {
    if (const QString ended = SearchOneStep(); !ended.isNull()) {
      // Every chain was dealt: Run mode has nothing left to do. A window behind others asks
      // for the user's attention.
      StopRunning();
      QApplication::alert(this);
      dialogs_.ShowMessage(this, ended);
    }
  } catch (const BuildCancelled&) {
    StopRunning();  // the window as before Run
  } catch (const std::exception& e) {
    // Run mode ends first, so that no failing step repeats while the message is open.
    const QString message = ErrorMessage(e);
    RefreshCaptions();
    StopRunning();
    ShowError(message);
  }
}

}  // namespace velkor
