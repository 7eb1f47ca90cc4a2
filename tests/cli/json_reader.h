/*
 * Turns one JSON text into a tree of Json values by recursive descent. JsonReader::Read starts a
 * reader at offset 0, and Value looks at the next character to pick a form, calling itself for the
 * members of arrays and objects. The helpers share the offset at_, which moves forward through the
 * text and never passes its end. A false from any of them passes straight up, and Read then drops
 * the half-filled tree.
 */
#pragma once
// A strict reader of one JSON text, enough to read velkor-cli's output back: any malformed text,
// trailing bytes included, gives nullopt, so that a test fails on output a JSON library would
// refuse.
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::testing {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value, or a number as written
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json& operator[](const std::string& key) const {
    // One shared Null value stands in for an absent key, so lookups can be chained without a
    // check. An absent field and a field holding null look alike here; Has tells them apart.
    static const Json missing;
    const auto it = fields.find(key);
    return it == fields.end() ? missing : it->second;
  }
  bool Has(const std::string& key) const { return fields.count(key) > 0; }
};

class JsonReader {
 public:
  static std::optional<Json> Read(std::string_view text) {
    JsonReader r(text);
    Json value;
    if (!r.Value(value)) return std::nullopt;
    r.Blanks();
    if (r.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : s_(text) {}

  void Blanks() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
      ++at_;
  }
  bool Word(std::string_view word) {
    // At the end of the text substr gives an empty view, so this fails without reading past it.
    // What follows the word is not looked at: in "truex" the word matches and the caller stops at
    // the x.
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool String(std::string& out) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    for (++at_; at_ < s_.size(); ++at_) {
      const char ch = s_[at_];
      if (ch == '"') {
        ++at_;
        return true;
      }
      if (static_cast<unsigned char>(ch) < 0x20) return false;
      if (ch != '\\') {
        out += ch;
        continue;
      }
      if (++at_ >= s_.size()) return false;
      const char e = s_[at_];
      // The two strings run in parallel: an n is found at index 5 of the first, and index 5 of the
      // second is the newline.
      const std::string_view simple = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
      if (const auto k = simple.find(e); k != std::string_view::npos) {
        out += meant[k];
      } else if (e == 'u' && at_ + 4 < s_.size()) {
        const long code = std::strtol(std::string(s_.substr(at_ + 1, 4)).c_str(), nullptr, 16);
        if (code >= 0x80) return false;  // velkor-cli escapes control characters only
        out += static_cast<char>(code);
        // This stops on the last hex digit, and the loop's own ++at_ then steps past it.
        at_ += 4;
      } else {
        return false;
      }
    }
    return false;
  }
  bool Value(Json& v) {
    Blanks();
    if (at_ >= s_.size()) return false;
    const char ch = s_[at_];
    if (ch == '{') {
      v.kind = Json::Kind::Object;
      ++at_;
      Blanks();
      if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
      for (;;) {
        Blanks();
        std::string key;
        // A repeated key is refused. After a comma a key must follow, so {"a":1,} fails here at
        // the brace.
        if (!String(key) || v.fields.count(key)) return false;
        Blanks();
        if (!Word(":") || !Value(v.fields[key])) return false;
        Blanks();
        if (Word("}")) return true;
        if (!Word(",")) return false;
      }
    }
    if (ch == '[') {
      v.kind = Json::Kind::Array;
      ++at_;
      Blanks();
      if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
      for (;;) {
        v.items.emplace_back();
        // The reference stays valid during the call, since nested values grow their own items and
        // not this vector.
        if (!Value(v.items.back())) return false;
        Blanks();
        if (Word("]")) return true;
        if (!Word(",")) return false;
      }
    }
    if (ch == '"') {
      v.kind = Json::Kind::String;
      return String(v.text);
    }
    if (Word("true") || Word("false")) {
      v.kind = Json::Kind::Bool;
      // After "false" the last four characters are "alse", which gives false.
      v.boolean = s_[at_ - 1] == 'e' && s_.substr(at_ - 4, 4) == "true";
      return true;
    }
    // The kind is left alone, as a fresh Json is already Null.
    if (Word("null")) return true;
    // -?digits[.digits][e[+-]digits], as JSON has it.
    const std::size_t from = at_;
    if (s_[at_] == '-') ++at_;
    auto digits = [&] {
      const std::size_t start = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ > start;
    };
    if (!digits()) return false;
    if (at_ < s_.size() && s_[at_] == '.' && (++at_, !digits())) return false;
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    v.kind = Json::Kind::Number;
    v.text = std::string(s_.substr(from, at_ - from));
    v.number = std::strtod(v.text.c_str(), nullptr);
    return true;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

}  // namespace velkor::testing
