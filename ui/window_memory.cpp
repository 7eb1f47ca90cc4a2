// What the window keeps from one run to the next (its place and size, the splitters, the folder
// of the task files, the recent tasks), and task files dropped on the window. Nothing that changes
// a result is kept: the settings start as designed at every run.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QUrl>

#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/statistics_window.h"

namespace velkor {
namespace {

// Reading and writing share these keys; renaming one makes the value stored under the old name be
// ignored.
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kSplitter1Key = QStringLiteral("window/splitter1");
const QString kSplitter2Key = QStringLiteral("window/splitter2");
const QString kFolderKey = QStringLiteral("tasks/folder");
const QString kRecentKey = QStringLiteral("tasks/recent");
const QString kStatisticsFolderKey = QStringLiteral("statistics/folder");

// The one local file that a drag carries, or an empty text.
QString DroppedFile(const QMimeData* data) {
  // Two or more files give an empty text, as a drop opens a single task.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// Without accepting drops the window would get no drag events, and without the custom policy
// Button3 would not emit the signal that opens the recent menu.
void TForm1::createMemory() {
  setAcceptDrops(true);
  Button3->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Button3, &QPushButton::customContextMenuRequested, this,
          [this](const QPoint& at) { RecentMenu()->popup(Button3->mapToGlobal(at)); });
}

// The pointer is kept for later writes, so the store must outlive its use by the window. With null
// nothing is read or written, and the folder and recent list live in memory only.
void TForm1::Remember(QSettings* store) {
  store_ = store;
  if (store_ == nullptr) return;
  // On a first run the values are empty, and Qt's restore calls then refuse and leave the layout
  // as it is.
  restoreGeometry(store_->value(kGeometryKey).toByteArray());
  Splitter1->restoreState(store_->value(kSplitter1Key).toByteArray());
  Splitter2->restoreState(store_->value(kSplitter2Key).toByteArray());
  taskFolder_ = store_->value(kFolderKey).toString();
  recent_ = store_->value(kRecentKey).toStringList().mid(0, kRecentCount);
  Form4->SetFolder(store_->value(kStatisticsFolderKey).toString());
}

// The task folder and recent list are missing here because TaskFileUsed stores them at once.
void TForm1::KeepPlace() {
  if (store_ == nullptr) return;
  store_->setValue(kGeometryKey, saveGeometry());
  store_->setValue(kSplitter1Key, Splitter1->saveState());
  store_->setValue(kSplitter2Key, Splitter2->saveState());
  store_->setValue(kStatisticsFolderKey, Form4->Folder());
  store_->sync();
}

QString TForm1::TaskDialogName() const {
  // The dialog lists the task files of the folder used last.
  const QString name = QStringLiteral("*.vkt");
  return taskFolder_.isEmpty() ? name : taskFolder_ + QLatin1Char('/') + name;
}

// The path is made absolute first, so one file named in two ways gets one entry. With a, b, c in
// the list, using c gives c, a, b; the oldest entry falls off beyond kRecentCount.
void TForm1::TaskFileUsed(const QString& fileName) {
  const QString path = QFileInfo(fileName).absoluteFilePath();
  taskFolder_ = QFileInfo(path).absolutePath();
  recent_.removeAll(path);
  recent_.prepend(path);
  recent_ = recent_.mid(0, kRecentCount);
  if (store_ == nullptr) return;
  store_->setValue(kFolderKey, taskFolder_);
  store_->setValue(kRecentKey, recent_);
  store_->sync();
}

// Compares the text exactly and does not make it absolute, so pass a path as it stands in the
// list.
void TForm1::ForgetRecent(const QString& fileName) {
  recent_.removeAll(fileName);
  if (store_ != nullptr) store_->setValue(kRecentKey, recent_);
}

// Builds a new menu from the current list at each call. It deletes itself on closing, so the
// caller must show it and not keep the pointer.
QMenu* TForm1::RecentMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("RecentTasks"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setToolTipsVisible(true);
  if (recent_.isEmpty()) menu->addAction(tr("No recent tasks"))->setEnabled(false);
  for (qsizetype i = 0; i < recent_.size(); ++i) {
    // The handler captures this copy, as the list may change before or while it runs.
    const QString path = recent_[i];
    QString shown = QDir::toNativeSeparators(path);
    // A single & would mark a shortcut letter and vanish: "R&D" must be given as "R&&D".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path is filled in last, so a "%1" inside a file name is not taken for a placeholder.
    QAction* open = menu->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(shown));
    connect(open, &QAction::triggered, this, [this, path] {
      if (!TaskEditable()) return;
      // A missing file leaves the list, yet the open is still tried.
      if (!QFileInfo::exists(path)) ForgetRecent(path);
      OpenTaskFile(path);
    });
  }
  menu->addSeparator();
  QAction* forget = menu->addAction(tr("Clear recent tasks"));
  forget->setEnabled(!recent_.isEmpty());
  connect(forget, &QAction::triggered, this, [this] {
    // Loops over a copy, because ForgetRecent shortens recent_ at each turn.
    for (const QString& path : QStringList(recent_)) ForgetRecent(path);
  });
  return menu;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (TaskEditable() && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Checks again what dragEnterEvent checked, since the task may have been locked during the drag.
void TForm1::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (!TaskEditable() || file.isEmpty()) return;
  event->acceptProposedAction();
  OpenTaskFile(file);
}

}  // namespace velkor
