// velkor [--seed S]: the calculator's window.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "engine/process_start.h"
#include "engine/version.h"
#include "ui/codec.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  velkor::PrepareProcess();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("velkor"));
  QApplication::setApplicationVersion(QLatin1String(velkor::kVersion));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Velkor calculator"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption seedOption(
      QStringLiteral("seed"), QStringLiteral("Seed the random source with S to repeat a session."),
      QStringLiteral("S"));
  parser.addOption(seedOption);
  parser.process(app);

  std::optional<std::uint64_t> seed;
  if (parser.isSet(seedOption)) {
    bool ok = false;
    seed = parser.value(seedOption).toULongLong(&ok, 10);
    if (!ok) {
      std::fprintf(stderr, "velkor: --seed takes a whole number from 0 to 18446744073709551615\n");
      return 2;
    }
  }
  if (!velkor::Cp1251Available()) {
    std::fprintf(stderr,
                 "velkor: this Qt has no Windows-1251 converter (Qt is built without ICU)\n");
    return 1;
  }

  velkor::QtDialogs dialogs;
  velkor::TForm1 form1(dialogs, seed);
  form1.show();
  return QApplication::exec();
}
