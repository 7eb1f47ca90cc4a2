// The platform's file dialogs as the windows open them: each kind of file with its own filter,
// the name the window starts with and the default suffix.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

#include "ui/dialogs.h"

using namespace velkor;

// Checks the filters, the preselected filter and the default suffix of the open and save dialogs,
// one data row per case. Each row first compares the list from FileDialogFilters, then opens a
// real dialog through QtDialogs, reads it from a timer while that call blocks, and cancels it.
class FileDialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void eachKindOfFileHasItsFilter_data();
  void eachKindOfFileHasItsFilter();
};

void FileDialogsTest::eachKindOfFileHasItsFilter_data() {
  // The rows below stream their values in this column order, and QFETCH looks them up by these
  // names.
  QTest::addColumn<bool>("save");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<QStringList>("filters");
  const QString all = QStringLiteral("All files (*)");
  QTest::newRow("open a task") << false << "*.vkt"
                               << "vkt" << QStringList{"Task files (*.vkt)", all};
  QTest::newRow("save a task") << true << "*.vkt"
                               << "vkt" << QStringList{"Task files (*.vkt)", all};
  QTest::newRow("save a picture") << true << "*.png"
                                  << "png" << QStringList{"PNG images (*.png)", all};
  QTest::newRow("save a table") << true << "*.csv"
                                << "csv" << QStringList{"CSV files (*.csv)", all};
}

void FileDialogsTest::eachKindOfFileHasItsFilter() {
  QFETCH(bool, save);
  QFETCH(QString, name);
  QFETCH(QString, suffix);
  QFETCH(QStringList, filters);
  QCOMPARE(FileDialogFilters(suffix), filters);
  // The dialog itself, looked at while it is open and then cancelled.
  QStringList shown;
  QString selected, defaultSuffix;
  bool seen = false;
  // Queued before the blocking call, so that it runs inside the dialog's own event loop; queued
  // after it, nothing would close the dialog.
  QTimer::singleShot(0, [&] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    if (!dialog) return;
    seen = true;
    shown = dialog->nameFilters();
    selected = dialog->selectedNameFilter();
    defaultSuffix = dialog->defaultSuffix();
    // Ends the blocking call, which must then return an empty name.
    dialog->reject();
  });
  QtDialogs dialogs;
  const QString chosen = save ? dialogs.SaveFileName(nullptr, name, suffix)
                              : dialogs.OpenFileName(nullptr, name, suffix);
  // Checked first: if no dialog was found, the values compared below were never filled in.
  QVERIFY(seen);
  QVERIFY(chosen.isEmpty());
  QCOMPARE(shown, filters);
  // For "vkt" the preselected filter is "Task files (*.vkt)", not "All files (*)".
  QCOMPARE(selected, filters.constFirst());
  QCOMPARE(defaultSuffix, suffix);
}

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
