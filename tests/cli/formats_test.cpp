// The output formats for scripts, read back: every record of --format jsonl and tsv against the
// log lines of the same run, the JSON summary against the text one, count --json against count,
// and fold - against one process per chain.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/cli/cli_support.h"
#include "tests/cli/json_reader.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::CliRun;
using testing::Json;
using testing::JsonReader;
using testing::Lines;

// One result as either format gives it.
struct Record {
  // The -1 defaults make a record that failed to parse visible: results are numbered from 1, so an
  // empty Record matches none of them.
  long long number = -1;
  std::string chainLine, foldLine;
  std::vector<std::string> chain;
  std::vector<int> segments;
  int f = -1, efl = -1;
  std::string csi;
  bool lf = false, eflPassed = false, csiPassed = false, pt = false, passed = false;
};

// getline drops an empty part at the very end: "4:9" and "4:9:" both give two parts, and empty
// text gives none. An empty field between two separators is kept, so later TSV columns do not
// shift.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, at);) parts.push_back(part);
  return parts;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. On bad JSON the
// empty Record goes back, and the caller's own comparisons fail as well.
Record FromJson(const std::string& line) {
  const std::optional<Json> json = JsonReader::Read(line);
  EXPECT_TRUE(json) << "not JSON: " << line;
  if (!json) return {};
  const Json& j = *json;
  // Thirteen is the number of keys read below; a field added to the format fails here until Record
  // takes it up.
  EXPECT_EQ(j.fields.size(), 13u) << line;
  Record r;
  r.number = static_cast<long long>(j["number"].number);
  r.chainLine = j["chain_line"].text;
  r.foldLine = j["fold_line"].text;
  for (const Json& c : j["chain"].items) r.chain.push_back(c.text);
  for (const Json& s : j["segments"].items) r.segments.push_back(static_cast<int>(s.number));
  r.f = static_cast<int>(j["f"].number);
  r.efl = static_cast<int>(j["efl"].number);
  r.csi = j["csi"].text;
  r.lf = j["lf_passed"].boolean;
  r.eflPassed = j["efl_passed"].boolean;
  r.csiPassed = j["csi_passed"].boolean;
  r.pt = j["pt_passed"].boolean;
  r.passed = j["passed"].boolean;
  // Reading .boolean does not show what kind of value was there; a 0 or 1 in place of true or
  // false is caught here.
  for (const char* b : {"lf_passed", "efl_passed", "csi_passed", "pt_passed", "passed"})
    EXPECT_EQ(j[b].kind, Json::Kind::Bool) << b;
  return r;
}

// FromTsv reads the columns by index, so this order matters to it: f is column 5, passed is column
// 12.
const char* const kTsvColumns =
    "number\tchain_line\tfold_line\tchain\tsegments\tf\tefl\tcsi\tlf_passed\tefl_passed\t"
    "csi_passed\tpt_passed\tpassed";

Record FromTsv(const std::string& line) {
  const std::vector<std::string> f = Split(line, '\t');
  EXPECT_EQ(f.size(), 13u) << line;
  if (f.size() != 13) return {};
  Record r;
  r.number = std::stoll(f[0]);
  r.chainLine = f[1];
  r.foldLine = f[2];
  r.chain = Split(f[3], ' ');
  for (const std::string& s : Split(f[4], ':')) r.segments.push_back(std::stoi(s));
  r.f = std::stoi(f[5]);
  r.efl = std::stoi(f[6]);
  r.csi = f[7];
  // Checked before the comparisons below, which would take any text other than "1" as false.
  for (std::size_t k = 8; k < 13; ++k) EXPECT_TRUE(f[k] == "0" || f[k] == "1") << line;
  r.lf = f[8] == "1";
  r.eflPassed = f[9] == "1";
  r.csiPassed = f[10] == "1";
  r.pt = f[11] == "1";
  r.passed = f[12] == "1";
  return r;
}

// The number after `key` in the fold line: "F(" 9, "EFL=" 12.
int After(const std::string& line, const std::string& key) {
  // stoi stops at the first character that is not part of the number, so in "EFL=0  [YYY]  F(0):"
  // both keys give 0. A missing key gives -1, which stands apart from a real 0.
  const std::size_t at = line.find(key);
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size()));
}

// Works out the segment sizes from the brackets alone, to set against the segments field. Each '<'
// opens a new count, and later bytes other than brackets add to the last one; the "1. " in front
// is passed over because no count is open yet. "1. <7sKs><Xh>" counts 4 and 2 bytes, which makes 2
// and 1 cards.
std::vector<int> Brackets(const std::string& chainLine) {
  std::vector<int> sizes;
  for (char ch : chainLine) {
    if (ch == '<') sizes.push_back(0);
    if (ch != '<' && ch != '>' && !sizes.empty() && chainLine.find('<') != std::string::npos)
      ++sizes.back();
  }
  for (int& s : sizes) s /= 2;  // two bytes a code in the En notation
  return sizes;
}

struct FormatCase {
  const char* name;
  const char* format;
};

class RecordFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Each record holds what its two log lines say, and the verdicts that put it, or not, into the
// filtered logs.
TEST_P(RecordFormatTest, EveryFieldAgreesWithTheLogLines) {
  testing::ScratchWorkDir dir;
  Cli cli;
  // One thread and a fixed seed make the run repeatable. --defs En keeps codes at the two bytes
  // Brackets relies on, and --print all gives a record for each result, so record k can be set
  // against line k of the full logs.
  const CliRun r = cli.Run({"search",
                            "** ",
                            "--defs",
                            "En",
                            "--seed",
                            "11",
                            "--threads",
                            "1",
                            "--steps",
                            "60",
                            "--print",
                            "all",
                            "--all",
                            "--lf",
                            "12",
                            "--efl",
                            "6",
                            "--csi",
                            "1Y 2n",
                            "--format",
                            GetParam().format,
                            "--summary-format",
                            "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto chains = Lines(testing::ReadFile(dir.Path() / "vkrs_a.log"), "\r\n");
  const auto folds = Lines(testing::ReadFile(dir.Path() / "vkrf_a.log"), "\r\n");
  const auto passedLines = Lines(testing::ReadFile(dir.Path() / "vkrs_f.log"), "\r\n");
  const std::set<std::string> passed(passedLines.begin(), passedLines.end());
  ASSERT_EQ(chains.size(), 60u);
  ASSERT_EQ(folds.size(), chains.size());

  std::vector<std::string> out = Lines(r.out);
  const bool tsv = std::string(GetParam().format) == "tsv";
  // Only tsv has a header. It is compared and removed, so that from here on out[k] is result k + 1
  // in either format.
  if (tsv) {
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), kTsvColumns);
    out.erase(out.begin());
  }
  ASSERT_EQ(out.size(), chains.size()) << r.out;
  // These two show that the run gave both verdicts; if every result passed, or none did, a format
  // that printed one fixed verdict could go unnoticed.
  long long passedRecords = 0;
  bool someFail = false;
  for (std::size_t k = 0; k < out.size(); ++k) {
    SCOPED_TRACE(out[k]);
    const Record rec = tsv ? FromTsv(out[k]) : FromJson(out[k]);
    EXPECT_EQ(rec.number, static_cast<long long>(k + 1));
    EXPECT_EQ(rec.chainLine, chains[k]);
    EXPECT_EQ(rec.foldLine, folds[k]);
    std::vector<std::string> codes;
    for (const CardCode& c : testing::CardsOfChainLine(chains[k])) codes.push_back({c[0], c[1]});
    EXPECT_EQ(rec.chain, codes);
    EXPECT_EQ(rec.segments, Brackets(chains[k]));
    // F is held from three sides: the record's f, the number in the fold line and the count of
    // bracket pairs must agree.
    EXPECT_EQ(rec.f, After(folds[k], "F("));
    EXPECT_EQ(rec.f, static_cast<int>(rec.segments.size()));
    EXPECT_EQ(rec.efl, After(folds[k], "EFL="));
    EXPECT_EQ(rec.csi, folds[k].substr(folds[k].find('[') + 1, 3));
    // The verdicts are worked out anew from the values: --lf is an upper limit and --efl a lower
    // one, both inclusive, and --csi "1Y 2n" holds with at least one Y. F = 12 with EFL = 6 passes
    // the first two; F = 13 fails.
    EXPECT_EQ(rec.lf, rec.f <= 12);
    EXPECT_EQ(rec.eflPassed, rec.efl >= 6);
    EXPECT_EQ(rec.csiPassed, rec.csi.find('Y') != std::string::npos);
    EXPECT_TRUE(rec.pt) << "no power-transit condition is set";
    EXPECT_EQ(rec.passed, rec.lf && rec.eflPassed && rec.csiPassed && rec.pt);
    EXPECT_EQ(rec.passed, passed.count(chains[k]) == 1) << "the filtered log disagrees";
    passedRecords += rec.passed;
    someFail = someFail || !rec.passed;
  }
  EXPECT_TRUE(someFail && passedRecords > 0) << "the thresholds should split the results";

  const std::optional<Json> summary = JsonReader::Read(Lines(r.err).back());
  ASSERT_TRUE(summary) << r.err;
  EXPECT_EQ((*summary)["results"].number, 60);
  EXPECT_EQ((*summary)["passed"].number, static_cast<double>(passedRecords));
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordFormatTest,
                         ::testing::Values(FormatCase{"Jsonl", "jsonl"}, FormatCase{"Tsv", "tsv"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The default --print filtered gives the records of the results that passed, and only those.
TEST(RecordFormatTest, FilteredPrintsThePassedRecords) {
  testing::ScratchWorkDir dir;
  Cli cli;
  // No --print is given, so the default is what is tested. With two threads only the counts are
  // compared, not the order of records and log lines.
  const CliRun r = cli.Run({"search", "** ", "--seed", "3", "--threads", "2", "--steps", "80",
                            "--lf", "11", "--format", "jsonl"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto passedLines = Lines(testing::ReadFile(dir.Path() / "vkrs_f.log"), "\r\n");
  const std::vector<std::string> out = Lines(r.out);
  EXPECT_EQ(out.size(), passedLines.size());
  for (const std::string& line : out) EXPECT_TRUE(FromJson(line).passed) << line;
  EXPECT_EQ(static_cast<long long>(out.size()), testing::ReadSummary(r.err).passed);
}

// The JSON summary carries the text summary's counts and rate, for the same seeded run.
TEST(SummaryFormatTest, JsonSummaryHoldsTheTextSummarysFigures) {
  testing::ScratchWorkDir dir;
  Cli cli;
  const std::vector<std::string> run{"search",  "** ", "--seed",  "5",    "--threads",  "1",
                                     "--steps", "50",  "--print", "none", "--clear-at", "4000"};
  // The runs differ only in the summary format; the same seed on one thread gives the same deals,
  // so the counts can be compared for equality.
  const CliRun text = cli.Run(run);
  std::vector<std::string> asJson = run;
  asJson.insert(asJson.end(), {"--summary-format", "json"});
  const CliRun json = cli.Run(asJson);
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(json.status, 0) << json.err;
  const testing::Summary s = testing::ReadSummary(text.err);
  const std::optional<Json> j = JsonReader::Read(Lines(json.err).back());
  ASSERT_TRUE(j) << json.err;
  EXPECT_EQ((*j)["deals"].number, static_cast<double>(s.deals));
  EXPECT_EQ((*j)["results"].number, static_cast<double>(s.results));
  EXPECT_EQ((*j)["passed"].number, static_cast<double>(s.passed));
  EXPECT_EQ((*j)["clearings"].number, static_cast<double>(s.clearings));
  // Without a clearing the comparison above would only set 0 against 0, so --clear-at 4000 must
  // bring at least one about.
  EXPECT_GT(s.clearings, 0);
  // JSON gives a fraction and the text a percentage: 0.0123456 is 1.23456, and a text figure of
  // 1.2346 lies 0.00004 away, inside the 0.00005 allowed for rounding.
  EXPECT_NEAR(100 * (*j)["result_rate"].number, s.rate, 5e-5);
  EXPECT_NEAR(100 * (*j)["result_rate_low"].number, s.low, 5e-5);
  EXPECT_NEAR(100 * (*j)["result_rate_high"].number, s.high, 5e-5);
  for (const char* key : {"deals_per_second", "seconds"})
    EXPECT_EQ((*j)[key].kind, Json::Kind::Number) << key;
  EXPECT_FALSE(j->Has("chains")) << "a random run has no chains to deal";
}

TEST(SummaryFormatTest, FullRunTellsItsChainsAndWhetherItEnded) {
  testing::ScratchWorkDir dir;
  Cli cli;
  const std::string task = testing::SeededTaskWith("?? ?? ?? ?? ?? ?? ?? ?? ");  // 8! chains
  for (const bool stopped : {false, true}) {
    std::vector<std::string> args{"search",           task,  "--gm",    "Full",
                                  "--threads",        "1",   "--print", "none",
                                  "--summary-format", "json"};
    // chains is the size of the whole task in both runs, while chains_dealt and complete tell how
    // far the run came. --steps 1 must end it before all 40320 are dealt.
    if (stopped) args.insert(args.end(), {"--steps", "1"});
    const CliRun r = cli.Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::optional<Json> j = JsonReader::Read(Lines(r.err).back());
    ASSERT_TRUE(j) << r.err;
    EXPECT_EQ((*j)["chains"].number, 40320);
    EXPECT_EQ((*j)["chains_bound"].boolean, false);
    EXPECT_EQ((*j)["complete"].boolean, !stopped);
    if (stopped)
      EXPECT_LT((*j)["chains_dealt"].number, 40320);
    else
      EXPECT_EQ((*j)["chains_dealt"].number, 40320);
  }
}

struct CountCase {
  const char* name;
  std::string task;
  // Not the opposite of bound: for "** " the sentence of count starts with "about", so that number
  // is neither exact nor an "at most".
  bool exact;
};

class CountJsonTest : public ::testing::TestWithParam<CountCase> {};

// The same number as the sentence of count, and whether it is exact or a bound.
TEST_P(CountJsonTest, SaysWhatTheSentenceSays) {
  Cli cli;
  const CliRun text = cli.Run({"count", GetParam().task});
  const CliRun json = cli.Run({"count", "--json", GetParam().task});
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> out = Lines(json.out);
  ASSERT_EQ(out.size(), 1u) << json.out;
  const std::optional<Json> j = JsonReader::Read(out[0]);
  ASSERT_TRUE(j) << json.out;
  EXPECT_EQ((*j)["exact"].boolean, GetParam().exact);
  EXPECT_EQ((*j)["bound"].boolean, text.out.rfind("at most ", 0) == 0);
  if (GetParam().exact) {
    // Compared as digits, so the rounding of a double past 2^53 cannot hide a difference. "40320
    // chains fit the task" is cut at its first space to "40320".
    EXPECT_EQ(text.out.substr(0, text.out.find(' ')), (*j)["chains"].text) << text.out;
  }
  EXPECT_GT((*j)["chains"].number, 0);
  EXPECT_GT((*j)["chains_per_second"].number, 0);
  EXPECT_GT((*j)["seconds"].number, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, CountJsonTest,
    ::testing::Values(CountCase{"Exact", testing::SeededTaskWith("?? ?? ?? ?? ?? ?? ?? ?? "), true},
                      CountCase{"Bound", "** 6? 7? ** ", false},
                      CountCase{"PastSixtyFourBits", "** ", false}),
    [](const auto& p) { return std::string(p.param.name); });

// A task of 36 fixed cards has one chain, and the sentence says it in the singular.
TEST(CountTextTest, OneChainInTheSingular) {
  Cli cli;
  const CliRun r = cli.Run({"count", std::string(testing::kExampleChain)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "1 chain fits the task") << r.out;
}

// `fold -` prints for each line what `fold LINE` prints, reads the logs' own bytes, and with
// --check ends with status 3 when any line's brackets differ, after printing every line.
TEST(FoldStandardInputTest, PrintsWhatOneProcessPerChainPrints) {
  testing::ScratchWorkDir dir;
  Cli cli;
  ASSERT_EQ(cli.Run({"search", "** ", "--seed", "9", "--threads", "1", "--steps", "6", "--print",
                     "none", "--all"})
                .status,
            0);
  std::vector<std::string> lines = Lines(testing::ReadFile(dir.Path() / "vkrs_a.log"), "\r\n");
  ASSERT_EQ(lines.size(), 6u);
  lines.push_back(std::string(testing::kExampleChain));  // cards, not a chain line
  std::string expected;
  // The expected text joins the output of seven separate runs, six log lines and the example, so
  // the single process must treat each line as if it came alone.
  for (const std::string& line : lines) {
    const CliRun one = cli.Run({"fold", line});
    ASSERT_EQ(one.status, 0) << one.err;
    expected += one.out;
  }
  // The log's own CR LF line ends and Windows-1251 bytes, and a blank line, as input.
  {
    // Binary mode keeps the line ends as written, and the inner block closes the file, which
    // flushes it, before the program reads it. The second CR LF makes a blank line after each
    // chain, which must print nothing.
    std::ofstream input(dir.Path() / "input.txt", std::ios::binary);
    for (const std::string& line : lines) input << line << "\r\n\r\n";
  }
  testing::Spawn how;
  const CliRun all = cli.Wait(cli.StartShell("exec \"$0\" fold - < input.txt", how));
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, expected);

  // One chain line with its first two segments in one pair of brackets: only that one differs.
  const std::size_t close = lines[2].find("><");
  const std::string moved = lines[2].substr(0, close) + lines[2].substr(close + 2);
  {
    std::ofstream input(dir.Path() / "check.txt", std::ios::binary);
    // The differing line stands in the middle: six output lines, two a chain, show that the run
    // went on after it, and the single error line shows that its neighbours agreed.
    input << lines[0] << "\n" << moved << "\n" << lines[1] << "\n";
  }
  const CliRun check = cli.Wait(cli.StartShell("exec \"$0\" fold --check - < check.txt", how));
  EXPECT_EQ(check.status, 3) << check.err;
  EXPECT_EQ(Lines(check.out).size(), 6u) << "every line is still printed";
  EXPECT_EQ(Lines(check.err).size(), 1u) << check.err;

  {
    std::ofstream input(dir.Path() / "bad.txt", std::ios::binary);
    // Input that is no chain ends with status 2, where a bracket difference gives 3, and the
    // message counts lines from 1.
    input << lines[0] << "\nnot a chain\n";
  }
  const CliRun bad = cli.Wait(cli.StartShell("exec \"$0\" fold - < bad.txt", how));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("velkor-cli: standard input, line 2: ", 0), 0u) << bad.err;
}

}  // namespace
}  // namespace velkor
