/*
 * Maps each setting to a fixed label text. The texts are string literals, so the returned pointer
 * stays valid; a value outside the enumeration gives an empty text.
 */
#include "search/front_end.h"

namespace velkor {

const char* Label(Setting s) {
  switch (s) {
    case Setting::Edit1:
      return "Task";
    case Setting::ComboBox1:
      return "L(F) <=";
    case Setting::ComboBox2:
      return "Clear at CN >";
    case Setting::ComboBox3:
      return "CSI >=";
    case Setting::ComboBox4:
      return "EFL>=";
    case Setting::ComboBox5:
      return "Power transit is";
    case Setting::ComboBox6:
      return "Power transit value";
    case Setting::ComboBox8:
      return "RV:";
  }
  return "";
}

}  // namespace velkor
