// The user's guide: opened by Help and F1 from the bundled files, every glossary term defined,
// every link and picture found, and the viewer closed by Esc, Ctrl+W and its Close button.
#include "ui/guide_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// Reads the bundled page straight from the resources, without a window. QFile knows resources by
// ":" and a path, so qrc:/velkor/guide/guide.html is opened as :/velkor/guide/guide.html. A page
// that cannot be opened gives an empty string, which the callers catch by requiring some content.
QString GuideSource(const QUrl& address) {
  QFile file(QLatin1Char(':') + address.path());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Null until the guide is first asked for. A guide that was closed is still found here, so callers
// that need it on the screen check isVisible() as well.
GuideWindow* OpenedGuide(Window& w) {
  return w->findChild<GuideWindow*>(QStringLiteral("Guide"));
}

// F1 clicks Help the way a shortcut does, after the button's short press animation.
GuideWindow* PressF1(Window& w) {
  QTest::keyClick(w.form.get(), Qt::Key_F1);
  // Waiting runs the event loop, which the delayed click needs. When the wait times out the result
  // is null, and the callers check for that.
  if (!QTest::qWaitFor([&w] { return OpenedGuide(w) && OpenedGuide(w)->isVisible(); }))
    return nullptr;
  return OpenedGuide(w);
}

// The lines of the guide's glossary: from its heading to the next one.
QStringList GlossaryLines(const QTextDocument& doc, const QString& title) {
  QStringList lines;
  bool inside = false;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // Only second-level headings bound a section; a heading of another level inside the glossary
    // counts as an ordinary line.
    const bool heading = b.blockFormat().headingLevel() == 2;
    // Every such heading sets the flag anew: the wanted title turns it on, the next heading turns
    // it off, and no heading text gets into the list.
    if (heading)
      inside = b.text() == title;
    else if (inside)
      lines << b.text();
  }
  return lines;
}

// The place in the viewport of the first link to `href`.
std::optional<QPoint> LinkPoint(QTextBrowser& browser, const QString& href) {
  QTextDocument* doc = browser.document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // The address is compared as the page writes it, "#glossary" for example, not as resolved
      // against the page.
      if (fragment.charFormat().anchorHref() != href) continue;
      QTextCursor cursor(doc);
      // One character into the link, so that the point lies within its text and not on its left
      // edge.
      cursor.setPosition(fragment.position() + 1);
      browser.setTextCursor(cursor);
      // Scroll first, measure after: cursorRect() is in viewport coordinates and would be out of
      // date once the view moved.
      browser.ensureCursorVisible();
      return browser.cursorRect(cursor).center();
    }
  return std::nullopt;
}

}  // namespace

// Two kinds of test share the helpers above. Some read the bundled pages as text and need no
// window, once for each language; the others drive a real guide, mostly opened by F1 from a new
// main window, whose recorded dialogs and addresses show what would have left the program. Each
// test builds its own window, so none depends on the order of the slots.
class GuideWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void helpAndF1OpenTheBundledGuide();
  void glossaryDefinesEveryTerm_data();
  void glossaryDefinesEveryTerm();
  void everyLinkAndPictureResolves_data();
  void everyLinkAndPictureResolves();
  void clickedLinkMovesInsideTheGuide();
  void linkOutsideGoesToTheDesktop();
  void closesByButtonEscAndCtrlW_data();
  void closesByButtonEscAndCtrlW();
  void aboutButtonShowsTheAboutWindow();
  void aboutLinkWithoutBrowserOpensTheGuide();
  void guideInTheUsersLanguage_data();
  void guideInTheUsersLanguage();
};

void GuideWindowTest::helpAndF1OpenTheBundledGuide() {
  Window w;
  // The guide is not made with the main window but on the first request.
  QVERIFY(OpenedGuide(w) == nullptr);
  GuideWindow* guide = PressF1(w);
  QVERIFY(guide != nullptr);
  QVERIFY(guide->isWindow());
  QCOMPARE(w.dialogs.modals, 0);
  QVERIFY(w.dialogs.urls.isEmpty());  // no browser and no network
  auto* text = Control<QTextBrowser>(*guide, "GuideText");
  QCOMPARE(text->source().scheme(), QStringLiteral("qrc"));
  QVERIFY(text->toPlainText().contains(QStringLiteral("A first session, step by step")));
  // The pictures are shown, not their names.
  for (const char* picture :
       {"../docs/screenshot.png", "../docs/statistics.png", "../docs/fold.png"}) {
    // The names are relative to the page: from qrc:/velkor/guide/guide.html, "../docs/fold.png"
    // becomes qrc:/velkor/docs/fold.png.
    const QVariant image = text->document()->resource(
        QTextDocument::ImageResource, text->source().resolved(QUrl(QLatin1String(picture))));
    // A valid variant may still hold no decoded picture, so the image itself is checked too.
    QVERIFY2(image.isValid() && !image.value<QImage>().isNull(), picture);
  }
  // Closed and asked for again by the button: the same window, in front again.
  guide->close();
  QTest::mouseClick(Control<QPushButton>(w, "Button8"), Qt::LeftButton);
  QCOMPARE(OpenedGuide(w), guide);
  QVERIFY(guide->isVisible());
  // Beside the main window's middle, on its screen.
  QVERIFY(guide->frameGeometry().intersects(w->frameGeometry()));
}

void GuideWindowTest::glossaryDefinesEveryTerm_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("heading");
  QTest::addColumn<QString>("term");
  QTest::addColumn<QString>("mentions");  // something its definition must speak of
  struct Term {
    const char *en, *enMentions, *ru, *ruMentions;
  };
  // Each entry gives one row per language, 26 in all. Labels such as "CN" and "GM" are the same in
  // both; the other terms and most of the mentions are translated.
  const Term terms[] = {
      {"N", "cleared", "N", "очистки"},
      {"chain line", "dealt", "строка цепочки", "раздана"},
      {"segment", "brackets", "сегмент", "скобках"},
      {"F", "L(F) <=", "F", "L(F) <="},
      {"segment lengths", "36", "длины сегментов", "36"},
      {"folds per segment", "taken out", "свёртки по сегментам", "снято"},
      {"EFL", "EFL>=", "EFL", "EFL>="},
      {"CSI", "2Y 1n", "CSI", "2Y 1n"},
      {"power transit", "at position", "транзит силы", "at position"},
      {"CN", "dealt", "CN", "разданных"},
      {"automatic clearing", "Clear at CN >", "автоматическая очистка", "Сброс CN >"},
      {"RV", "Many", "RV", "Many"},
      {"GM", "Full", "GM", "Full"},
  };
  for (const Term& t : terms) {
    QTest::newRow(qPrintable(QStringLiteral("English %1").arg(QLatin1String(t.en))))
        << "qrc:/velkor/guide/guide.html"
        << "Glossary of the result line" << U(t.en) << U(t.enMentions);
    // The row is named after the English term here too, since QLatin1String would garble the
    // Cyrillic one.
    QTest::newRow(qPrintable(QStringLiteral("Russian %1").arg(QLatin1String(t.en))))
        << "qrc:/velkor/guide/guide.ru.html" << U("Словарь строки результата") << U(t.ru)
        << U(t.ruMentions);
  }
}

void GuideWindowTest::glossaryDefinesEveryTerm() {
  QFETCH(QString, page);
  QFETCH(QString, heading);
  QFETCH(QString, term);
  QFETCH(QString, mentions);
  QTextDocument doc;
  doc.setHtml(GuideSource(QUrl(page)));
  const QStringList lines = GlossaryLines(doc, heading);
  QVERIFY(!lines.isEmpty());
  // A term line of its own, followed by its definition.
  const qsizetype at = lines.indexOf(term);
  // indexOf() matches whole lines, so "N" is not found inside "CN". It gives -1 for a missing
  // term, and a term on the last line has no definition after it; both fail here, before the next
  // line is read.
  QVERIFY2(at >= 0 && at + 1 < lines.size(), qPrintable(term + " has no entry"));
  const QString definition = lines[at + 1];
  QVERIFY2(definition.size() > 60, qPrintable(definition));
  QVERIFY2(definition.contains(mentions), qPrintable(definition));
}

void GuideWindowTest::everyLinkAndPictureResolves_data() {
  QTest::addColumn<QString>("page");
  QTest::newRow("English") << "qrc:/velkor/guide/guide.html";
  QTest::newRow("Russian") << "qrc:/velkor/guide/guide.ru.html";
}

void GuideWindowTest::everyLinkAndPictureResolves() {
  QFETCH(QString, page);
  const QString html = GuideSource(QUrl(page));
  QVERIFY(!html.isEmpty());
  QSet<QString> anchors;
  // Only anchors written exactly as <a name="..."> are collected, with name as the first attribute
  // and double quotes.
  static const QRegularExpression named(QStringLiteral("<a name=\"([^\"]+)\""));
  for (const auto& m : named.globalMatch(html)) anchors.insert(m.captured(1));
  static const QRegularExpression linked(QStringLiteral("(href|src)=\"([^\"]+)\""));
  int links = 0;
  for (const auto& m : linked.globalMatch(html)) {
    // A bare "#glossary" resolves to the page itself with a fragment, so links inside the page
    // pass through the same checks as links to other files.
    const QUrl target = QUrl(page).resolved(QUrl(m.captured(2)));
    QCOMPARE(target.scheme(), QStringLiteral("qrc"));  // offline: nothing outside the bundle
    QVERIFY2(QFile::exists(QLatin1Char(':') + target.path()), qPrintable(m.captured(2)));
    // The file check above ignores the fragment, as path() leaves it out. The name is looked up
    // among the anchors of this page.
    if (target.hasFragment())
      QVERIFY2(anchors.contains(target.fragment()), qPrintable(m.captured(2)));
    ++links;
  }
  // Without this, a pattern that matched nothing would let the loop pass unnoticed.
  QVERIFY(links > 10);
}

void GuideWindowTest::clickedLinkMovesInsideTheGuide() {
  Window w;
  GuideWindow* guide = PressF1(w);
  QVERIFY(guide != nullptr && QTest::qWaitForWindowExposed(guide));
  auto* text = Control<QTextBrowser>(*guide, "GuideText");
  const std::optional<QPoint> link = LinkPoint(*text, QStringLiteral("#glossary"));
  QVERIFY(link.has_value());
  // LinkPoint() may scroll to reach the link. Still being at 0 shows that it did not, so any
  // scrolling seen later comes from the click.
  QCOMPARE(text->verticalScrollBar()->value(), 0);  // the contents stand at the top
  QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, *link);
  // The glossary's heading is now at the top of the view.
  QTRY_VERIFY(text->verticalScrollBar()->value() > 0);
  // The point just inside the corner may fall on the heading or on the block right below it, so
  // the block before is accepted as well.
  const QTextCursor top = text->cursorForPosition(QPoint(4, 4));
  QVERIFY2(top.block().text().startsWith(QLatin1String("Glossary")) ||
               top.block().previous().text().startsWith(QLatin1String("Glossary")),
           qPrintable(top.block().text()));
  QVERIFY(w.dialogs.urls.isEmpty());
  QVERIFY(text->source().path().endsWith(QLatin1String("guide.html")));
}

void GuideWindowTest::linkOutsideGoesToTheDesktop() {
  QList<QUrl> outside;
  // Built without a main window, with callbacks of the test's own. The list is declared first
  // because the callback holds a reference to it.
  GuideWindow guide([] {}, [&outside](const QUrl& url) { outside << url; }, 1.0);
  guide.show();
  QVERIFY(QTest::qWaitForWindowExposed(&guide));
  auto* text = Control<QTextBrowser>(guide, "GuideText");
  const QUrl before = text->source();
  // The signal is emitted by hand, as the bundled pages have no link that leads outside.
  Q_EMIT text->anchorClicked(QUrl(QStringLiteral("https://example.org/x")));
  QCOMPARE(outside, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
  // The outside address is handed over and the reader's page stays where it was.
  QCOMPARE(text->source(), before);
}

void GuideWindowTest::closesByButtonEscAndCtrlW_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Close") << "Close";
  QTest::newRow("Esc") << "Esc";
  QTest::newRow("Ctrl+W") << "Ctrl+W";
}

void GuideWindowTest::closesByButtonEscAndCtrlW() {
  QFETCH(QString, how);
  Window w;
  for (int round = 0; round < 2; ++round) {  // and again after it was closed once
    w->activateWindow();
    // Activation comes from the window system a little later, so it is waited for before a key is
    // sent. In the second round this also takes the focus back from the closed guide.
    QTRY_COMPARE(QApplication::activeWindow(), w.form.get());
    GuideWindow* guide = PressF1(w);
    QVERIFY(guide != nullptr);
    guide->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), guide);
    auto* text = Control<QTextBrowser>(*guide, "GuideText");
    text->setFocus();  // the keys work while the reader is in the text
    if (how == QLatin1String("Close"))
      QTest::mouseClick(Control<QPushButton>(*guide, "CloseButton"), Qt::LeftButton);
    else if (how == QLatin1String("Esc"))
      QTest::keyClick(text, Qt::Key_Escape);
    else {
      QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    }
    QTRY_VERIFY(!guide->isVisible());
    // The key closes the guide alone, not the main window behind it.
    QVERIFY(w->isVisible());
  }
}

void GuideWindowTest::aboutButtonShowsTheAboutWindow() {
  Window w;
  GuideWindow* guide = PressF1(w);
  QVERIFY(guide != nullptr);
  QCOMPARE(w.dialogs.modals, 0);
  QTest::mouseClick(Control<QPushButton>(*guide, "AboutButton"), Qt::LeftButton);
  QCOMPARE(w.dialogs.modals, 1);
  // Its link still goes to the browser.
  QTest::mouseClick(Control<QLabel>(*Control<TForm3>(w, "Form3"), "Label3"), Qt::LeftButton);
  QCOMPARE(w.dialogs.urls, QList<QUrl>{QUrl(QString::fromLatin1(kAboutLinkAddress))});
}

void GuideWindowTest::aboutLinkWithoutBrowserOpensTheGuide() {
  Window w;
  w.dialogs.urlOpens = false;
  auto* form3 = Control<TForm3>(w, "Form3");
  form3->show();  // as the About button shows it
  QVERIFY(QTest::qWaitForWindowExposed(form3));
  QTest::mouseClick(Control<QLabel>(*form3, "Label3"), Qt::LeftButton);
  // The browser is asked first, exactly once; the guide is what follows when that fails.
  QCOMPARE(w.dialogs.urls.size(), 1);
  GuideWindow* guide = OpenedGuide(w);
  QVERIFY(guide != nullptr);
  QVERIFY(guide->isVisible());
  QVERIFY(!form3->isVisible());  // no modal window left above the guide
}

void GuideWindowTest::guideInTheUsersLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("page");
  QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "guide.ru.html";
  // The language decides, not the country.
  QTest::newRow("Russian in Ukraine")
      << QLocale(QLocale::Russian, QLocale::Ukraine) << "guide.ru.html";
  QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "guide.html";
  QTest::newRow("German, which has none") << QLocale(QLocale::German) << "guide.html";
}

void GuideWindowTest::guideInTheUsersLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QString, page);
  // A default-constructed QLocale is a copy of the current default, kept here to be put back.
  const QLocale before;
  QLocale::setDefault(locale);
  const QUrl address = GuideAddress();
  // Restored before the first comparison: a failing QCOMPARE returns at once and would leave the
  // changed default to the rows and tests that follow.
  QLocale::setDefault(before);
  QCOMPARE(address.fileName(), page);
  QVERIFY(QFile::exists(QLatin1Char(':') + address.path()));
}

QTEST_MAIN(GuideWindowTest)
#include "guide_window_test.moc"
