#include "engine/chain_count.h"

#include <cstdio>

namespace velkor {

ChainCount& ChainCount::operator+=(const ChainCount& o) {
  approx += o.approx;
  std::uint64_t sum = 0;
  exact = exact && o.exact && !__builtin_add_overflow(*exact, *o.exact, &sum)
              ? std::optional<std::uint64_t>(sum)
              : std::nullopt;
  bound = bound || o.bound;
  return *this;
}

ChainCount operator*(ChainCount a, const ChainCount& b) {
  const bool zero = (a.exact && *a.exact == 0) || (b.exact && *b.exact == 0);
  std::uint64_t product = 0;
  a.exact = zero ? 0
            : a.exact && b.exact && !__builtin_mul_overflow(*a.exact, *b.exact, &product)
                ? std::optional<std::uint64_t>(product)
                : std::nullopt;
  a.approx = zero ? 0 : a.approx * b.approx;
  a.bound = !zero && (a.bound || b.bound);
  return a;
}

std::string ChainCount::Text() const {
  std::string text = bound ? "<= " : "";
  if (exact) return text + std::to_string(*exact);
  char buf[40];
  std::snprintf(buf, sizeof buf, "about %.1e", approx);
  return text + buf;
}

}  // namespace velkor
