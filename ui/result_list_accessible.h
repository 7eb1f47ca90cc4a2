#pragma once
// A result list as screen readers see it: a list whose items are its lines, the current line
// selected. Lines are made into items only when a reader asks, so inserting stays cheap.
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace velkor {

class ResultListBox;

class ResultListAccessible : public QAccessibleWidget {
 public:
  explicit ResultListAccessible(ResultListBox* list);
  ~ResultListAccessible() override;
  ResultListAccessible(const ResultListAccessible&) = delete;
  ResultListAccessible& operator=(const ResultListAccessible&) = delete;

  // Made by QAccessible for every ResultListBox.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  ResultListBox* list() const;

 private:
  void Forget() const;

  mutable std::vector<QAccessible::Id> items_;  // by row, 0 when not made yet
  mutable int revision_ = -1;                   // the list's revision the items belong to
};

}  // namespace velkor
