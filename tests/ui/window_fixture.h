#pragma once
// The main window under test: dialogs that never block, a scratch working directory, and the
// palette and task box driven with the mouse.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <vector>

#include "tests/support/code_page.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace velkor::testing {

// Records every modal request and answers file dialogs with preset names.
class FakeDialogs : public Dialogs {
 public:
  QStringList errors;
  std::function<void()> onError;  // runs while the "message box" would be open
  QString openName, saveName;
  QStringList fileDialogs;  // "open|*.vkt|vkt" per request
  int modals = 0;
  QList<QUrl> urls;

  void ShowError(QWidget*, const QString& message) override {
    errors << message;
    if (onError) onError();
  }
  QString OpenFileName(QWidget*, const QString& fileName, const QString& suffix) override {
    fileDialogs << QStringLiteral("open|%1|%2").arg(fileName, suffix);
    return openName;
  }
  QString SaveFileName(QWidget*, const QString& fileName, const QString& suffix) override {
    fileDialogs << QStringLiteral("save|%1|%2").arg(fileName, suffix);
    return saveName;
  }
  void ShowModal(QDialog& dialog) override {
    ++modals;
    dialog.setVisible(false);
  }
  QStringList questions;
  bool answer = false;  // to every question
  bool Ask(QWidget*, const QString& question) override {
    questions << question;
    return answer;
  }
  bool urlOpens = true;  // whether a desktop program takes the address
  bool OpenUrl(const QUrl& url) override {
    urls << url;
    return urlOpens;
  }
};

// A fresh folder as the working directory while the object lives.
class ScratchWorkingDir {
 public:
  ScratchWorkingDir() : previous_(QDir::currentPath()) {
    Q_ASSERT(dir_.isValid());
    QDir::setCurrent(dir_.path());
  }
  ~ScratchWorkingDir() { QDir::setCurrent(previous_); }
  ScratchWorkingDir(const ScratchWorkingDir&) = delete;
  ScratchWorkingDir& operator=(const ScratchWorkingDir&) = delete;
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// A window shown on the offscreen platform, in its own working directory.
struct Window {
  explicit Window(std::optional<std::uint64_t> seed = 7)
      : form(std::make_unique<TForm1>(dialogs, seed)) {
    form->show();
    // Active, so that focus moves as it does under the user's clicks.
    form->activateWindow();
    active = QTest::qWaitForWindowActive(form.get());
  }
  bool active = false;
  ScratchWorkingDir dir;
  FakeDialogs dialogs;
  std::unique_ptr<TForm1> form;
  TForm1* operator->() const { return form.get(); }
};

// Whether `object` belongs to `window` itself rather than to a window that `window` owns (the
// progress, About and statistics windows have controls of the same names).
inline bool OwnControl(const QObject& window, const QObject* object) {
  for (const QObject* p = object->parent(); p != nullptr && p != &window; p = p->parent())
    if (p->isWidgetType() && static_cast<const QWidget*>(p)->isWindow()) return false;
  return true;
}

// The one control of `window` called `name`, as a T. A missing, doubled or differently typed
// control stops the test program here with the caller's place: every later check would be void.
template <class T>
T* Control(const QWidget& window, const QString& name,
           std::source_location where = std::source_location::current()) {
  QObject* found = nullptr;
  int count = 0;
  for (QObject* o : window.findChildren<QObject*>(name))
    if (OwnControl(window, o)) {
      found = o;
      ++count;
    }
  T* control = qobject_cast<T*>(found);
  if (count != 1)
    qFatal("%s:%u: %s has %d controls called %s", where.file_name(),
           static_cast<unsigned>(where.line()), qPrintable(window.objectName()), count,
           qPrintable(name));
  if (control == nullptr)
    qFatal("%s:%u: %s of %s is a %s, not the type asked for", where.file_name(),
           static_cast<unsigned>(where.line()), qPrintable(name), qPrintable(window.objectName()),
           found->metaObject()->className());
  return control;
}
// The same for the window under test.
template <class T>
T* Control(const Window& w, const QString& name,
           std::source_location where = std::source_location::current()) {
  return Control<T>(*w.form, name, where);
}

inline QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Windows-1251 bytes of a text and back, by the tests' own converter.
inline QByteArray Cp1251Bytes(const QString& text) {
  return QByteArray::fromStdString(Cp1251(text.toStdString()));
}
inline QString FromCp1251Bytes(const std::string& bytes) {
  return QString::fromStdString(Utf8(bytes));
}

// Palette button `index` (1-based).
inline QPushButton* PaletteAt(const TForm1& form, int index) {
  return Control<QPushButton>(form, QStringLiteral("Palette%1").arg(index));
}

inline QPushButton* PaletteAt(const Window& w, int index) {
  return PaletteAt(*w.form, index);
}

inline QPushButton* PaletteButton(const TForm1& form, const QString& caption) {
  for (int i = 1; i <= form.PaletteCount(); ++i)
    if (PaletteAt(form, i)->text() == caption) return PaletteAt(form, i);
  return nullptr;
}

inline void ClickPalette(const TForm1& form, const QStringList& captions) {
  for (const QString& c : captions) {
    QPushButton* b = PaletteButton(form, c);
    QVERIFY2(b != nullptr, qPrintable(c));
    QTest::mouseClick(b, Qt::LeftButton);
  }
}

inline QStringList DisabledCaptions(const TForm1& form) {
  QStringList out;
  for (int i = 1; i <= form.PaletteCount(); ++i)
    if (!PaletteAt(form, i)->isEnabled()) out << PaletteAt(form, i)->text();
  out.sort();
  return out;
}

inline QStringList AllCaptions(const TForm1& form) {
  QStringList out;
  for (int i = 1; i <= form.PaletteCount(); ++i) out << PaletteAt(form, i)->text();
  out.sort();
  return out;
}

// The x of the boundary before character `position` (0-based) of the box's text.
inline int BoundaryX(QLineEdit* edit, int position) {
  const int y = edit->height() / 2;
  for (int x = 0; x < edit->width(); ++x)
    if (edit->cursorPositionAt(QPoint(x, y)) >= position) return x;
  return edit->width() - 1;
}

// Drags over characters start..start+length-1 (0-based) with the left button.
inline void DragSelect(QLineEdit* edit, int start, int length) {
  const int y = edit->height() / 2;
  QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(BoundaryX(edit, start), y));
  QTest::mouseMove(edit, QPoint(BoundaryX(edit, start + length), y));
  QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(BoundaryX(edit, start + length), y));
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The captions of the three result boxes, as shown and as the lists and the search count.
inline QStringList ResultCaptions(const Window& w) {
  return {Control<QGroupBox>(w, "GroupBox3")->title(), Control<QGroupBox>(w, "GroupBox4")->title(),
          Control<QGroupBox>(w, "GroupBox5")->title()};
}
inline QStringList CountedCaptions(const Window& w) {
  return {QStringLiteral("Results / CN : %1 / %2")
              .arg(Control<ResultListBox>(w, "ListBox1")->count())
              .arg(w->Session().TriedCount()),
          QStringLiteral("RFs : %1").arg(Control<ResultListBox>(w, "ListBox2")->count()),
          QStringLiteral("filtered RFs : %1").arg(Control<ResultListBox>(w, "ListBox3")->count())};
}

// The twenty controls that the window locks around a search step.
inline const QStringList& LockedNames() {
  static const QStringList names{"Button1",   "Button2",   "Button3",   "Button4",   "Button5",
                                 "Button6",   "Button7",   "CheckBox1", "CheckBox2", "CheckBox3",
                                 "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5",
                                 "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9", "Edit1"};
  return names;
}

// Enabled state of the palette buttons (1-based) and of the locked controls, by name.
struct EnabledStates {
  std::vector<bool> palette;
  std::map<QString, bool> controls;
  bool operator==(const EnabledStates&) const = default;
};

inline EnabledStates StatesOf(const TForm1& form) {
  EnabledStates s;
  s.palette.push_back(false);
  for (int i = 1; i <= form.PaletteCount(); ++i)
    s.palette.push_back(PaletteAt(form, i)->isEnabled());
  for (const QString& name : LockedNames())
    s.controls[name] = Control<QWidget>(form, name)->isEnabled();
  return s;
}

// What the window saved: the same controls, or the comparison with StatesOf fails.
inline EnabledStates SavedOf(const TForm1& form) {
  EnabledStates s;
  s.palette.push_back(false);
  for (int i = 1; i <= form.PaletteCount(); ++i)
    s.palette.push_back(form.SavedEnabled().palette[i]);
  s.controls = form.SavedEnabled().controls;
  return s;
}

}  // namespace velkor::testing
