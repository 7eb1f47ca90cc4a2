// How a result folds: opened by a double click or Enter on a line of any result list, its steps
// are the fold's own take-outs (held against FoldChain), Next, Previous, the slider and Play walk
// through them, and "Save picture…" writes a PNG.
#include "ui/fold_window.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include "engine/random.h"
#include "search/chain_line_reader.h"
#include "tests/ui/window_fixture.h"
#include "ui/codec.h"
#include "ui/scale.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// A window with a few results on "** ", every one of which passes the filters.
void MakeResults(Window& w, int atLeast) {
  Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("36"));
  ClickPalette(*w.form, {U("**")});
  auto* step = Control<QPushButton>(w, "Button2");
  for (int k = 0; k < 200 && Control<ResultListBox>(w, "ListBox1")->count() < atLeast; ++k)
    QTest::mouseClick(step, Qt::LeftButton);
}

FoldWindow* OpenedFold(Window& w) {
  auto* fold = w->findChild<FoldWindow*>(QStringLiteral("FoldWindow"));
  return fold != nullptr && fold->isVisible() ? fold : nullptr;
}

QString NumberOf(const QString& line) {
  return line.left(line.indexOf(QLatin1Char('.')) + 1);
}

CardChain Dealt(const Window& w, const QString& number) {
  auto* list1 = Control<ResultListBox>(w, "ListBox1");
  for (int r = 0; r < list1->count(); ++r)
    if (list1->text(r).startsWith(number))
      return ReadResultChainLine(ToCp1251(list1->text(r)))->dealt;
  return {};
}

int Length(const CardChain& chain) {
  int n = 0;
  while (n < 36 && !chain.Empty(n + 1)) ++n;
  return n;
}

// Walks the window through every step with Next and holds what it shows against FoldChain: each
// step takes out the card left of a pair that may fold and no pair before it may, it leaves the
// chain one card shorter, the steps of each segment are as many as its folds, and the last step
// leaves FoldChain's chain.
void ExpectTheFoldChainSteps(FoldWindow& window, const CardChain& dealt) {
  CardChain after = dealt;
  FoldTables fold;
  FoldChain(after, dealt, fold);
  window.SetStep(0);
  QCOMPARE(window.ShownChain(), dealt);
  QCOMPARE(window.StepCount(), Length(dealt) - Length(after));
  std::vector<int> perSegment(37, 0);
  auto* next = Control<QPushButton>(window, "NextButton");
  for (int k = 1; k <= window.StepCount(); ++k) {
    const CardChain before = window.ShownChain();
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.Step(), k);
    const TakeOut& t = window.ShownTakeOut();
    QCOMPARE(before[t.middle - 1], t.taken);
    QCOMPARE(before[t.middle], t.between);
    QCOMPARE(before[t.middle + 1], t.right);
    QVERIFY(CanFold(before, t.middle));
    for (int i = 2; i < t.middle; ++i)
      QVERIFY2(!CanFold(before, i), qPrintable(QString::number(i)));
    CardChain expected = before;
    for (int p = t.middle - 1; p <= 36; ++p) expected[p] = p < 36 ? before[p + 1] : kNoCard;
    QCOMPARE(window.ShownChain(), expected);
    ++perSegment[static_cast<std::size_t>(t.segment)];
    // The words name the card taken out and the step.
    const CardCode code = TablesFor(Notation::Ru).Code(t.taken);
    const QString shown = FromCp1251(std::string_view(code.data(), 2));
    QVERIFY2(
        window.StepText().contains(shown) &&
            window.StepText().contains(QStringLiteral("%1 of %2").arg(k).arg(window.StepCount())),
        qPrintable(window.StepText()));
  }
  QVERIFY(!next->isEnabled());
  QCOMPARE(window.ShownChain(), after);
  for (int f = 1; f <= fold.SegCount; ++f)
    QCOMPARE(perSegment[static_cast<std::size_t>(f)], fold.SegLen[f] - fold.SegRest[f]);
  QCOMPARE(perSegment[static_cast<std::size_t>(fold.SegCount + 1)], 0);
}

}  // namespace

class FoldWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensFromEveryList_data();
  void opensFromEveryList();
  void stepsAreTheFoldsTakeOuts();
  void workedExampleAndRandomChains();
  void previousSliderAndPlay();
  void savePictureWritesAPng();
  void closesByButtonEscAndCtrlW();
  void fitsTheScreen();
};

void FoldWindowTest::opensFromEveryList_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<bool>("byKey");
  for (const char* list : {"ListBox1", "ListBox2", "ListBox3"}) {
    QTest::newRow(qPrintable(QStringLiteral("%1 double click").arg(QLatin1String(list))))
        << QString::fromLatin1(list) << false;
    QTest::newRow(qPrintable(QStringLiteral("%1 Enter").arg(QLatin1String(list))))
        << QString::fromLatin1(list) << true;
  }
}

void FoldWindowTest::opensFromEveryList() {
  QFETCH(QString, list);
  QFETCH(bool, byKey);
  Window w;
  MakeResults(w, 3);
  auto* box = Control<ResultListBox>(w, list);
  QVERIFY(box->count() >= 3);
  // Not the top line: the first click of a double click brings it up.
  const QString number = NumberOf(box->text(1));
  const QString second = NumberOf(box->text(2));
  const QPoint at = box->LineRect(1).center();
  if (byKey) {
    box->setFocus();
    box->setCurrentRow(1);
    QTest::keyClick(box, Qt::Key_Return);
  } else {
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
  }
  FoldWindow* fold = OpenedFold(w);
  QVERIFY(fold != nullptr);
  QCOMPARE(QStringLiteral("%1.").arg(fold->Number()), number);
  QCOMPARE(fold->Step(), 0);
  QCOMPARE(fold->windowTitle(), QStringLiteral("How result %1 folds").arg(fold->Number()));
  if (!byKey) {
    // The double click's own release left the lines as the first click put them.
    QVERIFY(box->text(0).startsWith(number));
    QVERIFY(!box->text(0).startsWith(second));
  }
  // A click on an empty list, or Enter with no line chosen, opens nothing.
  fold->close();
  Control<QPushButton>(w, "Button6")->click();  // Clear Results
  QTest::keyClick(box, Qt::Key_Return);
  QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
  QVERIFY(OpenedFold(w) == nullptr);
}

void FoldWindowTest::stepsAreTheFoldsTakeOuts() {
  Window w;
  MakeResults(w, 4);
  auto* list2 = Control<ResultListBox>(w, "ListBox2");
  for (int row = 0; row < 4; ++row) {
    const QString number = NumberOf(list2->text(row));
    list2->setFocus();
    list2->setCurrentRow(row);
    QTest::keyClick(list2, Qt::Key_Enter);
    FoldWindow* fold = OpenedFold(w);
    QVERIFY(fold != nullptr);
    QCOMPARE(QStringLiteral("%1.").arg(fold->Number()), number);
    ExpectTheFoldChainSteps(*fold, Dealt(w, number));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(fold->ShownChain()[3], kNoCard);  // a result: two cards left
  }
}

void FoldWindowTest::workedExampleAndRandomChains() {
  testing::FakeDialogs dialogs;
  FoldWindow window(dialogs, 1.0);
  const NotationTables& en = TablesFor(Notation::En);
  FoldShown worked{1, Notation::En, {}, QString()};
  const char* chain =
      "Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah 6s Kc 6h "
      "Ks "
      "7h Xc 9s 8h Xs";
  for (int p = 1; p <= 36; ++p)
    worked.dealt[p] = en.DeckIndex({chain[3 * p - 3], chain[3 * p - 2]});
  window.Show(worked);
  // The worked example's nine segments with 2, 3, 1, 5, 3, 3, 3, 2 and 12 folds.
  QCOMPARE(window.StepCount(), 34);
  window.SetStep(1);
  QCOMPARE(window.ShownTakeOut().taken, en.DeckIndex({'Q', 'd'}));
  QCOMPARE(window.ShownTakeOut().segment, 1);
  // Ru words for the Ru window's cards; the En example's own codes here.
  QVERIFY2(window.StepText().contains(QStringLiteral("Qd and 6d, on either side of 9d")),
           qPrintable(window.StepText()));
  Random r(11);
  for (int k = 0; k < 20; ++k) {
    FoldShown shown{k, Notation::Ru, {}, QString()};
    InitChain(shown.dealt);
    for (int p = 36; p >= 2; --p)
      std::swap(shown.dealt[p],
                shown.dealt[1 + static_cast<int>(r.Draw(static_cast<std::uint32_t>(p)))]);
    window.Show(shown);
    ExpectTheFoldChainSteps(window, shown.dealt);
    if (QTest::currentTestFailed()) return;
  }
}

void FoldWindowTest::previousSliderAndPlay() {
  Window w;
  MakeResults(w, 1);
  auto* list1 = Control<ResultListBox>(w, "ListBox1");
  list1->setFocus();
  list1->setCurrentRow(0);
  QTest::keyClick(list1, Qt::Key_Return);
  FoldWindow* fold = OpenedFold(w);
  QVERIFY(fold != nullptr);
  auto* previous = Control<QPushButton>(*fold, "PreviousButton");
  auto* slider = Control<QSlider>(*fold, "StepSlider");
  auto* play = Control<QPushButton>(*fold, "PlayButton");
  QVERIFY(!previous->isEnabled());
  QCOMPARE(slider->maximum(), fold->StepCount());
  slider->setValue(5);
  QCOMPARE(fold->Step(), 5);
  const CardChain atFive = fold->ShownChain();
  QTest::mouseClick(previous, Qt::LeftButton);
  QCOMPARE(fold->Step(), 4);
  QTest::mouseClick(Control<QPushButton>(*fold, "NextButton"), Qt::LeftButton);
  QCOMPARE(fold->ShownChain(), atFive);
  // Play moves on by itself, and again after a pause; twice, since its caption changes.
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(play->text(), QStringLiteral("Pause"));
    const int from = fold->Step();
    QTRY_VERIFY(fold->Step() > from);
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(play->text(), QStringLiteral("Play"));
    const int paused = fold->Step();
    QTest::qWait(900);
    QCOMPARE(fold->Step(), paused);
  }
  // At the end it stops; Play from there starts again from the chain as dealt.
  slider->setValue(slider->maximum());
  QTest::mouseClick(play, Qt::LeftButton);
  QVERIFY(fold->Step() < slider->maximum());
  QTest::mouseClick(play, Qt::LeftButton);
}

void FoldWindowTest::savePictureWritesAPng() {
  Window w;
  MakeResults(w, 1);
  auto* list3 = Control<ResultListBox>(w, "ListBox3");
  list3->setFocus();
  list3->setCurrentRow(0);
  QTest::keyClick(list3, Qt::Key_Return);
  FoldWindow* fold = OpenedFold(w);
  QVERIFY(fold != nullptr);
  fold->SetStep(3);
  w.dialogs.saveName = w.dir.file(QStringLiteral("fold.png"));
  QTest::mouseClick(Control<QPushButton>(*fold, "SaveButton"), Qt::LeftButton);
  QVERIFY2(w.dialogs.errors.isEmpty(), qPrintable(w.dialogs.errors.join(QLatin1Char('\n'))));
  QCOMPARE(w.dialogs.fileDialogs, QStringList{QStringLiteral("save|*.png|png")});
  QImage image;
  QVERIFY(image.load(w.dialogs.saveName, "PNG"));
  QCOMPARE(image.size(), Control<QWidget>(*fold, "FoldPicture")->size());
  // Cards, red ink and the segments' colours: far more than an empty frame.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  QVERIFY(colours.size() > 30);
  // A folder that cannot take the file: a message, and nothing else changes.
  w.dialogs.saveName = w.dir.file(QStringLiteral("missing/fold.png"));
  QTest::mouseClick(Control<QPushButton>(*fold, "SaveButton"), Qt::LeftButton);
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY(w.dialogs.errors[0].contains(QStringLiteral("missing/fold.png")));
  // Cancelled: nothing written, nothing said.
  w.dialogs.saveName.clear();
  QTest::mouseClick(Control<QPushButton>(*fold, "SaveButton"), Qt::LeftButton);
  QCOMPARE(w.dialogs.errors.size(), 1);
}

void FoldWindowTest::closesByButtonEscAndCtrlW() {
  Window w;
  MakeResults(w, 1);
  auto* list1 = Control<ResultListBox>(w, "ListBox1");
  for (const char* how : {"Close", "Esc", "Ctrl+W"}) {
    list1->setFocus();
    list1->setCurrentRow(0);
    QTest::keyClick(list1, Qt::Key_Return);
    FoldWindow* fold = OpenedFold(w);
    QVERIFY(fold != nullptr);
    fold->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), fold);
    auto* slider = Control<QSlider>(*fold, "StepSlider");
    slider->setFocus();
    if (QLatin1String(how) == QLatin1String("Close"))
      QTest::mouseClick(Control<QPushButton>(*fold, "CloseButton"), Qt::LeftButton);
    else if (QLatin1String(how) == QLatin1String("Esc"))
      QTest::keyClick(slider, Qt::Key_Escape);
    else
      QTest::keyClick(slider, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY2(!fold->isVisible(), how);
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.form.get());
  }
}

void FoldWindowTest::fitsTheScreen() {
  // Run at twice the scale on a small screen too (CTest's fold_window_test_on_a_small_screen).
  Window w;
  MakeResults(w, 1);
  auto* list1 = Control<ResultListBox>(w, "ListBox1");
  list1->setFocus();
  list1->setCurrentRow(0);
  QTest::keyClick(list1, Qt::Key_Return);
  FoldWindow* fold = OpenedFold(w);
  QVERIFY(fold != nullptr);
  const QRect free = fold->screen()->availableGeometry();
  QVERIFY2(free.contains(fold->geometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                           .arg(fold->width())
                                                           .arg(fold->height())
                                                           .arg(free.width())
                                                           .arg(free.height())));
  for (QPushButton* b : fold->findChildren<QPushButton*>())
    QVERIFY2(fold->rect().contains(b->geometry()) && TextFits(b), qPrintable(b->objectName()));
}

QTEST_MAIN(FoldWindowTest)
#include "fold_window_test.moc"
