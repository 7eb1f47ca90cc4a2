#pragma once
// Every modal window and every hand-off to the desktop goes through here, so that tests can
// replace them and never block.
#include <QString>
#include <QStringList>

class QDialog;
class QUrl;
class QWidget;

namespace velkor {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // A message that reports, not an error; by default shown as ShowError shows its own.
  virtual void ShowMessage(QWidget* parent, const QString& message) { ShowError(parent, message); }
  // The chosen file name, or an empty text when the user cancels.
  virtual QString OpenFileName(QWidget* parent, const QString& fileName,
                               const QString& defaultSuffix) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& fileName,
                               const QString& defaultSuffix) = 0;
  // Shows the dialog modally and returns when it closes.
  virtual void ShowModal(QDialog& dialog) = 0;
  // False when no program of the desktop took the address.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // A question answered yes or no; no where nobody can answer.
  virtual bool Ask(QWidget* /*parent*/, const QString& /*question*/) { return false; }
};

// The file types a file dialog offers for a default suffix ("vkt", "png", "csv"): that kind of
// file first, then all files.
QStringList FileDialogFilters(const QString& defaultSuffix);

// The platform's message box, Qt's file dialogs and the desktop's browser.
class QtDialogs : public Dialogs {
 public:
  void ShowError(QWidget* parent, const QString& message) override;
  void ShowMessage(QWidget* parent, const QString& message) override;
  QString OpenFileName(QWidget* parent, const QString& fileName,
                       const QString& defaultSuffix) override;
  QString SaveFileName(QWidget* parent, const QString& fileName,
                       const QString& defaultSuffix) override;
  void ShowModal(QDialog& dialog) override;
  bool OpenUrl(const QUrl& url) override;
  bool Ask(QWidget* parent, const QString& question) override;
};

}  // namespace velkor
