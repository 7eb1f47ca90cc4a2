#pragma once
// Windows-1251 bytes of the engine to and from the window's QStrings.
#include <QString>
#include <string>
#include <string_view>

namespace velkor {

QString FromCp1251(std::string_view bytes);
// A character that Windows-1251 lacks becomes 0x1A, which no rule of the program reads as a card.
std::string ToCp1251(const QString& text);

// Whether this Qt offers the Windows-1251 converter (it comes through ICU).
bool Cp1251Available();

}  // namespace velkor
