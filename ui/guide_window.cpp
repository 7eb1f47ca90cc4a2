/*
 * Loads a bundled HTML page into a text browser and routes each clicked link by its resolved
 * address. The constructor picks the start page through GuideAddress and connects clicks to
 * Follow, which scrolls, changes the page or passes the address to the caller's handler. The
 * browser's current source is the shared state: Follow resolves and compares against it, and
 * ShowAt scrolls within whatever page it holds.
 */
#include "ui/guide_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <utility>

#include "ui/application.h"
#include "ui/scale.h"

namespace velkor {

QUrl GuideAddress() {
  ProgramIcon();  // makes the bundled files known
  // Only the language part of the locale counts: "de_AT" gives "de", so guide.de.html is tried
  // before the plain guide.html.
  const QString translated = QStringLiteral(":/velkor/guide/guide.%1.html")
                                 .arg(QLocale().name().section(QLatin1Char('_'), 0, 0));
  // QFile takes the ":/" form of a resource path, a URL needs "qrc:/", hence the prefix.
  if (QFile::exists(translated)) return QUrl(QLatin1String("qrc") + translated);
  return QUrl(QStringLiteral("qrc:/velkor/guide/guide.html"));
}

GuideWindow::GuideWindow(std::function<void()> about, std::function<void(const QUrl&)> external,
                         double scale, QWidget* parent)
    : QDialog(parent), aboutHandler_(std::move(about)), external_(std::move(external)) {
  setObjectName(QStringLiteral("Guide"));
  setWindowTitle(tr("Velkor calculator: user's guide"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setModal(false);

  text_ = new QTextBrowser(this);
  text_->setObjectName(QStringLiteral("GuideText"));
  // Links are followed here: pages and pictures of the guide inside, anything else outside.
  text_->setOpenLinks(false);
  connect(text_, &QTextBrowser::anchorClicked, this, &GuideWindow::Follow);
  text_->setSource(GuideAddress());

  about_ = new QPushButton(tr("About\u2026"), this);
  about_->setObjectName(QStringLiteral("AboutButton"));
  connect(about_, &QPushButton::clicked, this, [this] {
    if (aboutHandler_) aboutHandler_();
  });
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them while
  // the user reads.
  close_->setAutoDefault(false);
  about_->setAutoDefault(false);
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  // Esc closes a dialog already; Ctrl+W as in every other reading window.
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  connect(closeKey, &QShortcut::activated, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);

  // Wide enough for the pictures of the guide beside the margin.
  resize(CappedToScreen(this, Scaled(QSize(640, 560), scale)));
}

void GuideWindow::Follow(const QUrl& link) {
  // A relative link takes the current page as its base: "#term" becomes that page's address with
  // the fragment "term".
  const QUrl target = text_->source().resolved(link);
  if (target.scheme() != QLatin1String("qrc")) {
    if (external_) external_(target);
    return;
  }
  // Fragments are left out of the comparison, so a link within the page scrolls without loading it
  // again.
  if (target.adjusted(QUrl::RemoveFragment) == text_->source().adjusted(QUrl::RemoveFragment)) {
    if (target.hasFragment()) text_->scrollToAnchor(target.fragment());
    return;
  }
  text_->setSource(target);
}

void GuideWindow::ShowAt(const QString& anchor) {
  // Centred only on the first showing with a parent; later calls keep the place the user moved it
  // to.
  if (!placed_ && parentWidget() != nullptr) {
    move(CentredOn(this, parentWidget()->window()));
    placed_ = true;
  }
  if (!anchor.isEmpty()) text_->scrollToAnchor(anchor);
  show();
  raise();
  activateWindow();
}

}  // namespace velkor
