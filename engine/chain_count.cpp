#include "engine/chain_count.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "engine/notation.h"

namespace velkor {
namespace {

// Pascal's triangle; a gap count plus the cards of one chain stays far below its size.
constexpr int kPascalRows = 2 * kDeckSize + 4;

// C(n, k) in 64 bits, nullopt on overflow.
std::optional<std::uint64_t> Exact(std::uint64_t n, std::uint64_t k) {
  k = std::min(k, n - k);
  std::uint64_t r = 1;
  for (std::uint64_t i = 0; i < k; ++i) {
    // r * (n - i) / (i + 1) is C(n, i + 1); divide first so that only the result can overflow.
    const std::uint64_t g = std::gcd(r, i + 1);
    if (__builtin_mul_overflow(r / g, (n - i) / ((i + 1) / g), &r)) return std::nullopt;
  }
  return r;
}

}  // namespace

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

ChainCount Binomial(int n, int k) {
  if (k < 0 || n < 0 || k > n) return ChainCount::Of(0);
  static const auto table = [] {
    std::vector<std::vector<ChainCount>> t(kPascalRows);
    for (int i = 0; i < kPascalRows; ++i) {
      t[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(i) + 1, ChainCount::Of(1));
      for (int j = 1; j < i; ++j) {
        ChainCount c = t[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        c += t[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j)];
        t[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = c;
      }
    }
    return t;
  }();
  if (n < kPascalRows) return table[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
  // Past the triangle (many gaps in a task's layouts): exact while it fits, else its size.
  if (const auto exact = Exact(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(k)))
    return ChainCount::Of(*exact);
  return ChainCount{
      std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0)),
      std::nullopt, false};
}

}  // namespace velkor
