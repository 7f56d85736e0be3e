// The translation compared with a literal rendering of its rules (reference_translate) on many
// generated statements: tokens of every pass in mixed letter case, blanks, accented letters,
// pieces of tokens that a rewrite can complete, and texts that fail.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "nexolum/data/translate.h"
#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"
#include "reference_translate.h"

namespace nexolum {
namespace {

using testing::reference_translate;

struct Outcome {
  std::string text;
  int32_t error = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome translated(std::string statement) {
  Outcome o;
  try {
    translate_sql(statement, "Oracle");
  } catch (const ComError& e) {
    o.error = e.number();
  }
  o.text = std::move(statement);
  return o;
}

Outcome by_reference(std::string statement) {
  Outcome o;
  o.error = reference_translate(statement, "Oracle");
  o.text = std::move(statement);
  return o;
}

// Random statements made of pieces; every letter of a piece may change its case.
class Statements {
 public:
  explicit Statements(uint32_t seed) : rng_(seed) {}

  size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < static_cast<size_t>(percent); }

  template <class List>
  std::string pick(const List& list) {
    return std::string(list[below(std::size(list))]);
  }

  // Changes the case of some letters, accented ones included.
  std::string mixed_case(const std::string& s) {
    if (chance(40)) return s;
    std::string out;
    for (char32_t c : text::to_u32(s)) {
      if (chance(30)) c = chance(50) ? text::upper(c) : text::lower(c);
      text::append_utf8(out, c);
    }
    return out;
  }

  std::string word() {
    static const char* kWords[] = {"a.id", "b.id", "x", "nome", "Relatórios", "ção", "AÇÃO", "é", "1", "103", "'Maria'",
                                   "standard_id", "band", "Candor", "c.k", "item", "ñ"};
    return pick(kWords);
  }
  std::string blank() {
    static const char* kBlanks[] = {" ", " ", " ", "  ", ""};
    return pick(kBlanks);
  }
  std::string join_piece() {
    static const char* kPieces[] = {"=*", "*=", "=*", "*=", "**=", "=**", "*=*", "=*=", "*", "=", "==*", " =* ", " *= "};
    return pick(kPieces);
  }
  std::string end_piece() {
    static const char* kEnds[] = {"and", " and ", "order by", " order by ", "group by", " group by ", "order byand",
                                  "group byorder by", "order  by", "order", " by", "andand", "standard"};
    return mixed_case(pick(kEnds));
  }
  std::string concat_piece() {
    static const char* kConcat[] = {"+' '+", "+''+", "+ ' ' +", "+ '' +", "+LTRIM('')+", "+ltrim('')+", "+Ltrim('')+",
                                    "space(", "SPACE(", "+", "'", "''", "+ '"};
    return pick(kConcat);
  }
  std::string function_piece() {
    static const char* kPieces[] = {"DATEPART(", "(HH,", "HH,", "DATEPART(HH", "CONVERT(", "DATETIME", "DATETIME(10),",
                                    "CHAR(10),", "CHAR(30),", "GET", "DATE(", "GETDATE(GET", "INTEGER,", "MONEY,",
                                    "FLOAT,", "SUBSTR", "ING(", "IS", "NULL(", "TO_NUMBER(", "SYSDATE", ",103", "103)",
                                    ")", "),103)", "),113)", ",103)", "(", ",", "CONVERT(DATETIME"};
    return mixed_case(pick(kPieces));
  }
  std::string left_piece() {
    static const char* kPieces[] = {"Left(", "LEFT(", "left(", ",", ", ", "SubStr(", "Le", "ft(", "LEFT(nome,3)"};
    return mixed_case(pick(kPieces));
  }

  std::string opening(size_t row) { return mixed_case(text::to_utf8(translate::function_rows()[row].open)); }
  std::string closing(size_t row) { return text::to_utf8(translate::function_rows()[row].close); }

  // A call of a table row; the argument may repeat an earlier one in other letters, and may
  // hold another call.
  std::string call(int depth) {
    const size_t row = below(translate::function_rows().size());
    std::string argument;
    if (!arguments_.empty() && chance(35)) {
      argument = mixed_case(arguments_[below(arguments_.size())]);
    } else {
      const size_t parts = 1 + below(3);
      for (size_t i = 0; i < parts; ++i) {
        if (depth < 2 && chance(15)) {
          argument += call(depth + 1);
        } else {
          argument += blank() + word();
        }
      }
      arguments_.push_back(argument);
    }
    std::string s = opening(row) + argument;
    if (always_closed_ || !chance(3)) s += closing(row);  // now and then the closing token is missing
    return s;
  }

  std::string left_call() {
    std::string s = mixed_case("LEFT(") + word();
    if (!chance(5)) s.append(",").append(std::to_string(below(9)));
    return s + ")";
  }

  // One piece of a statement of the given flavour: 0 joins, 1 functions and concatenation,
  // 2 LEFT, 3 anything.
  std::string piece(int flavour) {
    switch (flavour) {
      case 0:
        switch (below(4)) {
          case 0: return word();
          case 1: return end_piece();
          default: return word() + blank() + join_piece() + blank() + word();
        }
      case 1:
        switch (below(4)) {
          case 0: return word();
          case 1: return chance(50) ? function_piece() : concat_piece();
          default: return call(0);
        }
      case 2:
        switch (below(3)) {
          case 0: return word();
          case 1: return left_piece();
          default: return left_call();
        }
      default:
        return piece(static_cast<int>(below(3)));
    }
  }

  std::string statement(int flavour) {
    arguments_.clear();
    std::string s = chance(90) ? "select " : chance(50) ? join_piece() : "";
    const size_t pieces = 1 + below(flavour == 3 ? 50 : 25);
    for (size_t i = 0; i < pieces; ++i) s += blank() + piece(flavour);
    return s;
  }

  // Whether every call gets its closing token.
  void always_closed(bool on) { always_closed_ = on; }

 private:
  std::mt19937 rng_;
  std::vector<std::string> arguments_;
  bool always_closed_ = false;
};

TEST(TranslateDifferential, AgreesWithTheLiteralRulesOnGeneratedStatements) {
  Statements gen(20240611);
  int failures = 0;
  int errors = 0;
  int changed = 0;
  constexpr int kPerFlavour = 6000;
  for (int flavour = 0; flavour < 4; ++flavour) {
    for (int i = 0; i < kPerFlavour && failures < 10; ++i) {
      const std::string input = gen.statement(flavour);
      const Outcome expected = by_reference(input);
      const Outcome actual = translated(input);
      if (expected.error != 0) ++errors;
      if (expected.text != input) ++changed;
      if (!(actual == expected)) {
        ++failures;
        ADD_FAILURE() << "input:    " << input << "\nexpected: " << expected.text << " (error " << expected.error
                      << ")\nactual:   " << actual.text << " (error " << actual.error << ")";
      }
    }
  }
  // The generated statements translate as well as fail, in fair numbers.
  EXPECT_GT(errors, kPerFlavour / 5);
  EXPECT_GT(changed, 2 * kPerFlavour);
  EXPECT_LT(errors, 3 * kPerFlavour);
}

// Long statements up to and around the 16-bit length of pass 4: some translate, some pass the
// length before or during pass 4, some fail otherwise.
TEST(TranslateDifferential, AgreesNearTheLengthLimit) {
  Statements gen(7);
  gen.always_closed(true);
  int overflows = 0;
  for (int i = 0; i < 12; ++i) {
    std::string input = "select ";
    const size_t target = 26000 + gen.below(7000);
    while (text::length(input) < target) input += gen.blank() + (gen.chance(30) ? gen.call(0) : gen.word());
    const Outcome expected = by_reference(input);
    EXPECT_EQ(translated(input), expected) << "length " << text::length(input);
    overflows += expected.error == err::kOverflow;
  }
  EXPECT_GT(overflows, 0);
  EXPECT_LT(overflows, 12);
}

// Texts made of one row's tokens and their pieces, so that calls meet, nest, overlap and form
// where a replacement meets its neighbours. The sweep either gives up or agrees with the
// definition; it must not give up on most of them.
TEST(TranslateDifferential, FunctionSweepAgreesWithTheDefinitionRowByRow) {
  Statements gen(99);
  const auto rows = translate::function_rows();
  int swept = 0;
  int given_up = 0;
  for (const translate::FunctionRow& row : rows) {
    const std::string open = text::to_utf8(row.open);
    const std::string close = text::to_utf8(row.close);
    const std::string oracle_open = text::to_utf8(row.oracle_open);
    const std::string oracle_close = text::to_utf8(row.oracle_close);
    std::vector<std::string> pieces = {open, close, close, oracle_open, oracle_close, ",", ")", " ", "x", "ção", "Y"};
    for (size_t cut = 1; cut < open.size(); ++cut) {
      pieces.push_back(open.substr(0, cut));
      pieces.push_back(open.substr(cut));
    }
    for (size_t cut = 1; cut < oracle_close.size(); cut += 2) pieces.push_back(oracle_close.substr(0, cut));
    for (int i = 0; i < 1500; ++i) {
      std::string input;
      const size_t count = 1 + gen.below(14);
      for (size_t k = 0; k < count; ++k) {
        const std::string& piece = pieces[gen.below(pieces.size())];
        input += gen.chance(70) ? gen.mixed_case(piece) : piece;
        if (gen.chance(40)) input += gen.mixed_case(open + (gen.chance(50) ? "x" : "ção") + close);
        if (gen.chance(25)) {
          // A call whose argument ends with the start of the opening token, followed by the rest
          // of it: replacing the call completes the token.
          const size_t cut = 1 + gen.below(open.size() - 1);
          input += open + gen.word() + open.substr(0, cut) + close + gen.mixed_case(open.substr(cut)) +
                   (gen.chance(50) ? "x" : "X") + close;
        }
      }
      translate::Text by_sweep = text::to_u32(input);
      translate::Text by_definition = by_sweep;
      if (!translate::FunctionSweep().run(by_sweep, row)) {
        ++given_up;
        continue;
      }
      ++swept;
      int error = 0;
      try {
        translate::function_row_by_definition(by_definition, row);
      } catch (const ComError& e) {
        error = e.number();
      }
      ASSERT_EQ(error, 0) << open << " in " << input;
      ASSERT_EQ(text::to_utf8(by_sweep), text::to_utf8(by_definition)) << open << " in " << input;
    }
  }
  EXPECT_GT(swept, given_up);
}

}  // namespace
}  // namespace nexolum
