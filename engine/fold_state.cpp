#include "engine/fold_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/card_matches.h"

namespace velkor {

void FoldState::Push(Card c) {
  if (dealt_ < 3) before_[static_cast<std::size_t>(dealt_)] = c;
  ++dealt_;
  pos_[static_cast<std::size_t>(++len_)] = c;
  Card* pos = pos_.data();
  // Cards still to come stand right of the folded prefix; the scan waits for them.
  const int undealt = kDeckSize - dealt_;
  int i = i_, s = s_, n = n_, marker = marker_, last = len_;
  for (;;) {
    if (i + 1 > last) break;  // waits for the next card, or the fold is done
    if (undealt == 0 && i + 2 > last && i > marker) {
      marker = i;
      for (int p = 0; p < 3; ++p) csi_[p] = pos[p + 1] == before_[p] ? 'Y' : 'n';
    }
    if (Matches(pos[i - 1], pos[i + 1])) {
      if (n == kNone) {
        const int f = ++segCount_;
        segLen_[f] = static_cast<std::int8_t>(s + 1);
        segRest_[f] = static_cast<std::int8_t>(s + 1);
        segCard_[f] = pos[i + 1];
        s = 0;
        n = i + 1;
      }
      // The cards right of i - 1 close up, eight at a time and without a library call: each
      // block is read before it is overwritten, and the empty places past the last card (pos_
      // holds eight more) fill the end.
      for (int p = i - 1; p <= last; p += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, pos + p + 1, sizeof eight);
        std::memcpy(pos + p, &eight, sizeof eight);
      }
      --last;
      --segRest_[segCount_];
      --n;
      // Left of i - 2 nothing changed and nothing could fold; the open segment's card stands at
      // i or further right, so the restarted scan neither closes it nor counts steps before.
      i = std::max(2, i - 2);
      if (i >= n) n = kNone;
      continue;
    }
    ++i;
    if (n == kNone) {
      ++s;
    } else if (i >= n) {
      n = kNone;
    }
  }
  len_ = static_cast<std::int8_t>(last);
  i_ = static_cast<std::int8_t>(i);
  s_ = static_cast<std::int8_t>(s);
  n_ = static_cast<std::int8_t>(n);
  marker_ = static_cast<std::int8_t>(marker);
}

void FoldState::CopyOut(CardChain& after, FoldTables& fold) const {
  for (int p = 1; p <= kDeckSize; ++p) after[p] = pos_[static_cast<std::size_t>(p)];
  fold.SegCount = segCount_;
  fold.SegLen.fill(0);
  fold.SegRest.fill(0);
  fold.SegCard.fill(0);
  for (int f = 1; f <= segCount_; ++f) {
    fold.SegLen[f] = segLen_[f];
    fold.SegRest[f] = segRest_[f];
    fold.SegCard[f] = segCard_[f];
  }
  fold.CsiFlags = csi_;
}

}  // namespace velkor
