/*
 * Carries out the dialog interface with real Qt windows and the desktop's URL opener. Opening and
 * saving share AskFileName(), told apart by the accept mode, and the modal calls return once their
 * window has closed. Texts are translated in the context "velkor::Dialogs" through
 * QCoreApplication, since these classes are not QObjects.
 */
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace velkor {

QStringList FileDialogFilters(const QString& defaultSuffix) {
  // Stays null for an unlisted suffix such as "txt", which then gets "All files" alone. The macro
  // merely marks the text for translators; the lookup happens below, at each call.
  const char* kind = nullptr;
  if (defaultSuffix == QLatin1String("png"))
    kind = QT_TRANSLATE_NOOP("velkor::Dialogs", "PNG images (*.png)");
  else if (defaultSuffix == QLatin1String("csv"))
    kind = QT_TRANSLATE_NOOP("velkor::Dialogs", "CSV files (*.csv)");
  else if (defaultSuffix == QLatin1String("vkt"))
    kind = QT_TRANSLATE_NOOP("velkor::Dialogs", "Task files (*.vkt)");
  QStringList filters;
  if (kind) filters << QCoreApplication::translate("velkor::Dialogs", kind);
  return filters << QCoreApplication::translate("velkor::Dialogs", "All files (*)");
}

namespace {

// A dialog that starts with a name such as "*.vkt" (listing only such files), appends the
// default suffix to a bare name, offers files of that kind or all files, and never asks before
// replacing a file.
QString AskFileName(QWidget* parent, QFileDialog::AcceptMode mode, const QString& fileName,
                    const QString& defaultSuffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  // Opening accepts a file that exists, while saving must also accept a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(FileDialogFilters(defaultSuffix));
  dialog.setDefaultSuffix(defaultSuffix);
  // A name with a folder ("/home/u/tasks/*.vkt") starts the dialog in that folder.
  const QFileInfo name(fileName);
  // A bare "*.vkt" has no slash and would resolve to the working directory, so the dialog's own
  // starting folder is kept. A folder that does not exist is passed over likewise.
  if (fileName.contains(QLatin1Char('/')) && name.dir().exists()) dialog.setDirectory(name.dir());
  dialog.selectFile(name.fileName());
  // Cancelling gives an empty name, which callers test for.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void QtDialogs::ShowMessage(QWidget* parent, const QString& message) {
  QMessageBox::information(
      parent, QCoreApplication::translate("velkor::Dialogs", "Velkor calculator"), message);
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QCoreApplication::translate("velkor::Dialogs", "Error"), message);
}

QString QtDialogs::OpenFileName(QWidget* parent, const QString& fileName,
                                const QString& defaultSuffix) {
  return AskFileName(parent, QFileDialog::AcceptOpen, fileName, defaultSuffix);
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& fileName,
                                const QString& defaultSuffix) {
  return AskFileName(parent, QFileDialog::AcceptSave, fileName, defaultSuffix);
}

void QtDialogs::ShowModal(QDialog& dialog) {
  dialog.exec();
}

bool QtDialogs::Ask(QWidget* parent, const QString& question) {
  // No is the default button, so a hasty Enter does not agree, and an answer other than Yes counts
  // as no.
  return QMessageBox::question(
             parent, QCoreApplication::translate("velkor::Dialogs", "Velkor calculator"), question,
             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool QtDialogs::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

}  // namespace velkor
