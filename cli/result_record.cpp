/*
 * Turns one result into one line of text, either a JSON object or a tab-separated row. JsonLine,
 * TsvHeader and TsvRow all get their verdict fields from Verdicts, which fixes names and order and
 * leaves the formatting to a callback. The fields before the verdicts are spelled out in each of
 * the three functions, so a new one has to go into all of them at the same place.
 */
#include "cli/result_record.h"

#include <cstdio>

namespace velkor::cli {
namespace {

const char* Bool(bool b) {
  return b ? "true" : "false";
}

// The separator goes before every item but the first: segments 2, 3, 4 with ":" give "2:3:4", and
// an empty vector gives an empty string.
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

// Each threshold test's verdict in the table's order ("lf_passed"), then the power transit's
// ("pt_passed") and the whole one ("passed"), each as `field` makes it.
template <typename Field>
std::string Verdicts(const FilterVerdicts& v, Field field) {
  std::string out;
  for (const ThresholdTest& t : ThresholdTests())
    out += field(std::string(t.key) + "_passed", v.*t.verdict);
  // Nothing is put between the fields here, so the callback has to begin each one with its own
  // comma or tab.
  return out + field("pt_passed", v.powerTransit) + field("passed", v.All());
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string s = "\"";
  for (const char ch : utf8) {
    // Where char is signed, the bytes of a non-ASCII letter are negative and would pass the test
    // for control characters without this cast.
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
         ",\"csi\":" + JsonString(r.csi) +
         Verdicts(v, [](const std::string& name,
                        bool passed) { return ",\"" + name + "\":" + Bool(passed); }) +
         "}\n";
}

std::string TsvHeader() {
  return "number\tchain_line\tfold_line\tchain\tsegments\tf\tefl\tcsi" +
         Verdicts({}, [](const std::string& name, bool) { return "\t" + name; }) + "\n";
}

std::string TsvRow(const ResultRecord& r) {
  const FilterVerdicts& v = r.verdicts;
  auto flag = [](bool b) { return b ? "1" : "0"; };
  return std::to_string(r.number) + '\t' + r.chainLine + '\t' + r.foldLine + '\t' +
         Joined(r.chain, " ", [](const std::string& c) { return c; }) + '\t' +
         Joined(r.segments, ":", Number) + '\t' + std::to_string(r.f) + '\t' +
         std::to_string(r.efl) + '\t' + r.csi +
         Verdicts(
             v, [&](const std::string&, bool passed) { return std::string("\t") + flag(passed); }) +
         '\n';
}

}  // namespace velkor::cli
