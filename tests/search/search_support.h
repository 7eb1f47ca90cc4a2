#pragma once
// A front end of plain values, scratch working folders and chains for the search tests.
#include <dirent.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/notation.h"
#include "engine/progress.h"
#include "engine/random.h"
#include "search/front_end.h"
#include "search/plain_front_end.h"
#include "tests/engine/test_support.h"

namespace velkor::testing {

// The window's controls as variables, with their initial texts and states. Every setting read is
// recorded, so that tests can see what was read and in which order.
class FakeFrontEnd : public PlainFrontEnd {
 public:
  int clearings = 0;
  mutable std::vector<Setting> reads;
  std::function<void()> onInsert;  // runs inside every InsertLine

  std::string Text(Setting s) const override {
    reads.push_back(s);
    return PlainFrontEnd::Text(s);
  }
  void InsertLine(ResultList list, const std::string& line) override {
    PlainFrontEnd::InsertLine(list, line);
    if (onInsert) onInsert();
  }
  void ClearLists() override {
    PlainFrontEnd::ClearLists();
    ++clearings;
  }

  const std::vector<std::string>& List(ResultList list) const {
    return lists[static_cast<int>(list)];
  }
  bool WasRead(Setting s) const {
    for (Setting r : reads)
      if (r == s) return true;
    return false;
  }
};

// A scratch folder that is the working directory while the object lives (the logs and
// "variants" are written there).
class ScratchWorkDir {
 public:
  ScratchWorkDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.Path());
  }
  ~ScratchWorkDir() { std::filesystem::current_path(previous_); }
  ScratchWorkDir(const ScratchWorkDir&) = delete;
  ScratchWorkDir& operator=(const ScratchWorkDir&) = delete;
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  ScratchDir dir_;
  std::filesystem::path previous_;
};

// Open descriptors of this process.
inline int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// En codes to Ru codes, byte by byte: ranks J Q K A and the four suits change, the rest stays.
inline std::string EnToRu(std::string_view en) {
  std::string ru;
  for (char ch : en) {
    switch (ch) {
      case 'J':
        ru += '\xC2';
        break;  // В
      case 'Q':
        ru += '\xC4';
        break;  // Д
      case 'K':
        ru += '\xCA';
        break;  // К
      case 'A':
        ru += '\xD2';
        break;  // Т
      case 's':
        ru += '\xEF';
        break;  // п
      case 'd':
        ru += '\xE1';
        break;  // б
      case 'c':
        ru += '\xEA';
        break;  // к
      case 'h':
        ru += '\xF7';
        break;  // ч
      default:
        ru += ch;
    }
  }
  return ru;
}

// 28 cards of a seeded shuffle fixed, in En codes, then a pattern over the other eight.
inline std::string SeededTaskWith(const std::string& tail) {
  CardChain chain;
  InitChain(chain);
  Random random(44);
  ShuffleChain(chain, random);
  const NotationTables& en = TablesFor(Notation::En);
  std::string task;
  for (int p = 1; p <= 28; ++p)
    task += std::string{en.Code(chain[p])[0], en.Code(chain[p])[1], ' '};
  return task + tail;
}

// The worked example: a chain that folds down to 8h Xs in nine segments.
inline constexpr std::string_view kExampleChain =
    "Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah 6s Kc 6h Ks "
    "7h Xc 9s 8h Xs ";
inline constexpr std::string_view kExampleChainLine =
    "1. <XdJcAsQsJhKhAc8cXh9h8sAd7c9cJsQd9d6d><Jd><Kd><7s6c8dQc><Qh7dAh><6sKc6h><Ks><7h><Xc9s8hXs>";
inline constexpr std::string_view kExampleFoldLine =
    "1. 8h-Xs  //  EFL=12  [YYY]  F(9): 18:1:1:4:3:3:1:1:4  //  (2,3,1,5,3,3,3,2,12)";

// A chain in which no position qualifies: it never folds.
inline constexpr std::string_view kStillChain =
    "7s Ks Xh 7c Ad 6h Kc Xs Jd 8d As 9c Qc Xd Js 6s 9d Kh 6c Xc Qs 7h Jh Ac Kd 8s Ah Qh 9s 6d Qd "
    "8h 9h Jc 8c 7d ";

}  // namespace velkor::testing

namespace velkor::testing {

// The 36 codes of a chain line «N. <...><...>», in order.
inline std::vector<CardCode> CardsOfChainLine(std::string_view line) {
  line.remove_prefix(line.find(". ") + 2);
  std::string cards;
  for (char ch : line)
    if (ch != '<' && ch != '>') cards += ch;
  std::vector<CardCode> codes;
  for (std::size_t i = 0; i + 1 < cards.size(); i += 2) codes.push_back({cards[i], cards[i + 1]});
  return codes;
}

// Whether the chain fits the task: fixed cards and wildcards in task order, a gap taking any run
// of cards (none included), and every card of the chain covered.
inline bool FitsTask(const std::vector<CardCode>& chain, std::string_view task) {
  std::vector<CardCode> slots;
  for (std::size_t i = 0; i + 1 < task.size(); i += 3) slots.push_back({task[i], task[i + 1]});
  const std::size_t n = chain.size();
  // can[k][p]: slots k.. can cover cards p..
  std::vector<std::vector<char>> can(slots.size() + 1, std::vector<char>(n + 1, 0));
  can[slots.size()][n] = 1;
  for (std::size_t k = slots.size(); k-- > 0;) {
    const CardCode s = slots[k];
    for (std::size_t p = n + 1; p-- > 0;) {
      if (s[0] == '*' && s[1] == '*') {
        can[k][p] = can[k + 1][p] || (p < n && can[k][p + 1]);
      } else if (p < n) {
        const bool rank = s[0] == '?' || s[0] == chain[p][0];
        const bool suit = s[1] == '?' || s[1] == chain[p][1];
        can[k][p] = rank && suit && can[k + 1][p + 1];
      }
    }
  }
  return n == 36 && can[0][0];
}

}  // namespace velkor::testing
