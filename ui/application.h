#pragma once
// What the window program sets up once its QApplication exists: names, the desktop id, the icon
// and Qt's own translations for the user's language.
class QApplication;
class QIcon;

namespace velkor {

inline constexpr char kDesktopId[] = "io.github.velkor.calculator";

void SetUpApplication(QApplication& app);

// The theme's "velkor" icon, or the one bundled with the program.
QIcon ProgramIcon();

}  // namespace velkor
