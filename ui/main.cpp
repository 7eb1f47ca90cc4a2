// velkor [--seed S] [FILE.vkt]: the calculator's window.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/process_start.h"
#include "ui/application.h"
#include "ui/close_on_signal.h"
#include "ui/codec.h"
#include "ui/command_line.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  velkor::PrepareProcess();
  // Before any display is opened: --help and --version work without one.
  const velkor::CommandLine command =
      velkor::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.exitStatus) {
    std::fputs(command.output.c_str(), stdout);
    std::fputs(command.error.c_str(), stderr);
    return *command.exitStatus;
  }

  // Without a display Qt aborts after a page about platform plugins: one line says it instead.
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) {
    std::fputs(
        "velkor: no display to open the window on (DISPLAY is empty); try: xvfb-run -a velkor\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  velkor::SetUpApplication(app);
  if (!velkor::Cp1251Available()) {
    std::fprintf(stderr,
                 "velkor: this Qt has no Windows-1251 converter (Qt is built without ICU)\n");
    return 1;
  }

  velkor::QtDialogs dialogs;
  QSettings settings(QStringLiteral("velkor"), QStringLiteral("velkor"));  // ~/.config/velkor/
  velkor::TForm1 form1(dialogs, command.options.seed);
  velkor::CloseOnSignal closer(&form1);
  form1.Remember(&settings);
  form1.show();
  // A missing or unreadable file leaves the window empty, with the message saying why.
  if (command.options.taskFile)
    form1.OpenTaskFile(QFile::decodeName(command.options.taskFile->c_str()));
  return QApplication::exec();
}
