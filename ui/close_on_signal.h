#pragma once
// SIGTERM, SIGHUP and SIGINT close a window as its close button does, so that Run mode stops and
// the scratch file of the run is removed.
#include <QObject>
#include <QPointer>
#include <csignal>
#include <vector>

class QSocketNotifier;
class QWidget;

namespace velkor {

class CloseOnSignal : public QObject {
 public:
  // One at a time; the handlers before it are back when it goes.
  explicit CloseOnSignal(QWidget* window);
  ~CloseOnSignal() override;
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  void Arrived();

  QPointer<QWidget> window_;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace velkor
