#pragma once
// The user's guide, bundled with the program and read in a window of its own: no browser and no
// network needed.
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QPushButton;
class QTextBrowser;

namespace velkor {

// The guide's first page among the bundled files, in the user's language where there is one.
QUrl GuideAddress();

class GuideWindow : public QDialog {
  Q_OBJECT

 public:
  // `about` shows the About window; `external` hands an address outside the guide to the desktop;
  // `scale` is the opening window's design factor.
  GuideWindow(std::function<void()> about, std::function<void(const QUrl&)> external, double scale,
              QWidget* parent = nullptr);

  // Shows the guide, at the glossary's `anchor` when one is given, in front and centred on the
  // window that opened it.
  void ShowAt(const QString& anchor = QString());

 private:
  void Follow(const QUrl& link);

  QTextBrowser* text_;
  QPushButton* about_;
  QPushButton* close_;
  std::function<void()> aboutHandler_;
  std::function<void(const QUrl&)> external_;
  bool placed_ = false;
};

}  // namespace velkor
