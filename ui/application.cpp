#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "engine/version.h"

// The resources of a static library are made known by hand, outside any namespace.
static void InitResources() {
  Q_INIT_RESOURCE(velkor);
}

namespace velkor {

QIcon ProgramIcon() {
  InitResources();
  QIcon bundled;
  if (QImageReader::supportedImageFormats().contains("svg"))
    bundled.addFile(QStringLiteral(":/velkor/velkor.svg"));
  for (const int size : {16, 32, 48, 64, 128})
    bundled.addFile(QStringLiteral(":/velkor/velkor-%1.png").arg(size), QSize(size, size));
  return QIcon::fromTheme(QStringLiteral("velkor"), bundled);
}

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("velkor"));
  QApplication::setApplicationVersion(QLatin1String(kVersion));
  QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
  QApplication::setWindowIcon(ProgramIcon());
  // The texts of Qt's own dialogs (file dialogs, message boxes) in the user's language.
  auto* qt = new QTranslator(&app);
  if (qt->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  // The window's own texts: the installed translation when this is the installed program, else
  // the one built into it. English needs none.
  auto* own = new QTranslator(&app);
  const bool installed =
      QCoreApplication::applicationDirPath() == QLatin1String(VELKOR_INSTALLED_BINDIR);
  if ((installed && own->load(QLocale(), QStringLiteral("velkor"), QStringLiteral("_"),
                              QLatin1String(VELKOR_INSTALLED_TRANSLATIONS))) ||
      own->load(QLocale(), QStringLiteral("velkor"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    QCoreApplication::installTranslator(own);
  else
    delete own;
}

}  // namespace velkor
