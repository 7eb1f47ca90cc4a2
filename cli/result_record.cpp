#include "cli/result_record.h"

#include <cstdio>

namespace velkor::cli {
namespace {

const char* Bool(bool b) {
  return b ? "true" : "false";
}

template <typename T, typename Show>
std::string Joined(const std::vector<T>& items, const char* between, Show show) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += between;
    text += show(items[k]);
  }
  return text;
}

std::string Number(int n) {
  return std::to_string(n);
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string s = "\"";
  for (const char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      s += escaped;
    } else {
      s += ch;
    }
  }
  return s + '"';
}

std::string JsonLine(const ResultRecord& r) {
  const FilterVerdicts& v = r.verdicts;
  return "{\"number\":" + std::to_string(r.number) + ",\"chain_line\":" + JsonString(r.chainLine) +
         ",\"fold_line\":" + JsonString(r.foldLine) + ",\"chain\":[" +
         Joined(r.chain, ",", JsonString) + "],\"segments\":[" + Joined(r.segments, ",", Number) +
         "],\"f\":" + std::to_string(r.f) + ",\"efl\":" + std::to_string(r.efl) +
         ",\"csi\":" + JsonString(r.csi) + ",\"lf_passed\":" + Bool(v.lf) +
         ",\"efl_passed\":" + Bool(v.efl) + ",\"csi_passed\":" + Bool(v.csi) +
         ",\"pt_passed\":" + Bool(v.powerTransit) + ",\"passed\":" + Bool(v.All()) + "}\n";
}

std::string TsvHeader() {
  return "number\tchain_line\tfold_line\tchain\tsegments\tf\tefl\tcsi\tlf_passed\tefl_passed\t"
         "csi_passed\tpt_passed\tpassed\n";
}

std::string TsvRow(const ResultRecord& r) {
  const FilterVerdicts& v = r.verdicts;
  auto flag = [](bool b) { return b ? "1" : "0"; };
  return std::to_string(r.number) + '\t' + r.chainLine + '\t' + r.foldLine + '\t' +
         Joined(r.chain, " ", [](const std::string& c) { return c; }) + '\t' +
         Joined(r.segments, ":", Number) + '\t' + std::to_string(r.f) + '\t' +
         std::to_string(r.efl) + '\t' + r.csi + '\t' + flag(v.lf) + '\t' + flag(v.efl) + '\t' +
         flag(v.csi) + '\t' + flag(v.powerTransit) + '\t' + flag(v.All()) + '\n';
}

}  // namespace velkor::cli
