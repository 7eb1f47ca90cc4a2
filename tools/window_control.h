#pragma once
// The window's controls for the programs that drive it, found by object name as the tests find
// them.
#include <QObject>
#include <QString>

namespace velkor {

// The control of `window` called `name`, as a T; without one the program ends, naming it.
template <class T>
T* FindControl(const QObject& window, const QString& name) {
  T* control = window.findChild<T*>(name);
  if (control == nullptr)
    qFatal("the window has no %s called %s", T::staticMetaObject.className(), qPrintable(name));
  return control;
}

}  // namespace velkor
