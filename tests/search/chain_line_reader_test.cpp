#include "search/chain_line_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "search/result_lines.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

using testing::ChainOf;
using testing::EnToRu;

// A chain line of the lists reads back as its number, notation and dealt chain, whatever the
// segments; the lines it is written from round-trip in both notations.
TEST(ChainLineReaderTest, ReadsBackTheLinesItWasWrittenAs) {
  for (const Notation n : {Notation::En, Notation::Ru}) {
    const std::string codes =
        n == Notation::En ? std::string(testing::kExampleChain) : EnToRu(testing::kExampleChain);
    const CardChain dealt = ChainOf(codes, n);
    CardChain after = dealt;
    FoldTables fold;
    FoldChain(after, dealt, fold);
    const std::string line = ChainLine(4711, dealt, fold, TablesFor(n));
    const auto read = ReadResultChainLine(line);
    ASSERT_TRUE(read.has_value()) << line;
    EXPECT_EQ(read->number, 4711);
    EXPECT_EQ(read->notation, n);
    EXPECT_EQ(read->dealt, dealt);
  }
}

TEST(ChainLineReaderTest, RefusesWhatIsNoChainLine) {
  const std::string line(testing::kExampleChainLine);  // «1. <XdJc...>»
  const std::string body = line.substr(3);
  for (const std::string& bad : {
           body,                                             // no number
           "x. " + body,                                     // no whole number
           "1. " + body.substr(0, body.size() - 3),          // 35 cards
           "1. " + body.substr(0, body.size() - 3) + "Xd>",  // Xd twice
           "1. " + body + "6s>",                             // 37 cards
           "1. <Xd" + EnToRu(body.substr(3)),                // two notations
           std::string("1. "),
       })
    EXPECT_FALSE(ReadResultChainLine(bad).has_value()) << bad;
}

}  // namespace
}  // namespace velkor
