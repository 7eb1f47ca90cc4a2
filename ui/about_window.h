#pragma once
// The About window: title, version, credits, a link and a note beside a picture.
#include <QDialog>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

namespace velkor {

// The address of the link: the README installed with the program, readable offline.
inline constexpr char kAboutLinkAddress[] = "file:///usr/share/doc/velkor/README.md";

// The picture of Image1, 174 x 120: a fan of cards on green cloth.
QPixmap AboutPicture();

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Receives the link address on a click of Label3; the main window opens it. Without one a
  // click does nothing.
  void SetLinkHandler(std::function<void(const QString&)> handler);

  // Lays the window out at the design times `f` and tells whether every text then fits.
  bool FitsAt(double f);
  double Scale() const { return scale_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Button1Click();
  void Label3Click();

  QFrame* Panel1;
  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label4;
  QLabel* Label3;
  QLabel* Label5;
  QPushButton* Button1;
  std::function<void(const QString&)> linkHandler_;
  double scale_ = 1.0;
};

}  // namespace velkor
