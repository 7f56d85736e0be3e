// Pass 4 for one row in a single sweep over the text.
//
// By definition each round takes the first call of the row (opening token, argument, closing
// token), and replaces every call with the same argument (ignoring case) by the Oracle form with
// that first argument's letters. A call is therefore replaced in the first round after it came
// into being whose argument equals its own; a call that no earlier round matches starts a round
// of its own. The sweep meets the calls in order and decides each of them that way: it remembers
// every round's argument, and stamps every character it writes with the round that wrote it, so
// that a call made of replaced characters (one formed where a replacement meets its neighbours)
// is matched only by later rounds. After a replacement the sweep goes on at its start: no opening
// token can begin before a replacement and run into it (the rows are checked for that).
//
// The calls that the definition replaces ahead of the current round are still in their old form
// when the sweep looks at the text before them. That is the same only when no call the sweep
// decides contains another opening token of the row: a nested call inside an argument, or calls
// that overlap. For those texts, for a missing closing token (the failure must leave the text of
// the round that failed) and for a length that may pass the limit, the sweep gives up and the
// caller rewrites the row by the definition.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/error.h"

namespace nexolum::translate {
namespace {

struct Cell {
  char32_t ch;
  uint32_t round;  // the round whose replacement wrote the character; 0 for the original text
};

// The text with a gap at the sweep position: cells before the gap are done, cells after it
// still to be looked at. Replacing at the sweep position and stepping back are cheap.
class GapText {
 public:
  explicit GapText(TextView t) : cells_(t.size() + kSlack), gap_begin_(0), gap_end_(kSlack) {
    for (size_t i = 0; i < t.size(); ++i) cells_[kSlack + i] = Cell{t[i], 0};
  }

  size_t behind() const { return gap_begin_; }
  size_t ahead() const { return cells_.size() - gap_end_; }
  size_t size() const { return behind() + ahead(); }
  // The k-th cell after the gap.
  const Cell& at(size_t k) const { return cells_[gap_end_ + k]; }

  bool token_at(size_t k, TextView token) const {
    if (ahead() < k || ahead() - k < token.size()) return false;
    for (size_t i = 0; i < token.size(); ++i) {
      if (!same_letters(at(k + i).ch, token[i])) return false;
    }
    return true;
  }

  // Offset after the gap of the first occurrence of `token` at or after offset `from`.
  size_t find(TextView token, size_t from) const {
    if (ahead() < token.size()) return TextView::npos;
    const size_t last = ahead() - token.size();
    const char32_t first = fold(token.front());
    for (size_t k = from; k <= last; ++k) {
      if (fold(at(k).ch) == first && token_at(k, token)) return k;
    }
    return TextView::npos;
  }

  // Moves the gap forward over n cells.
  void skip(size_t n) {
    std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(gap_end_),
              cells_.begin() + static_cast<std::ptrdiff_t>(gap_end_ + n),
              cells_.begin() + static_cast<std::ptrdiff_t>(gap_begin_));
    gap_begin_ += n;
    gap_end_ += n;
  }

  // Removes n cells after the gap.
  void erase(size_t n) { gap_end_ += n; }

  // Puts `s` right after the gap.
  void insert(TextView s, uint32_t round) {
    if (gap_end_ - gap_begin_ < s.size()) grow(s.size());
    gap_end_ -= s.size();
    for (size_t i = 0; i < s.size(); ++i) cells_[gap_end_ + i] = Cell{s[i], round};
  }

  Text text() const {
    Text out;
    out.reserve(size());
    for (size_t i = 0; i < gap_begin_; ++i) out.push_back(cells_[i].ch);
    for (size_t i = gap_end_; i < cells_.size(); ++i) out.push_back(cells_[i].ch);
    return out;
  }

 private:
  static constexpr size_t kSlack = 256;

  void grow(size_t needed) {
    const size_t extra = std::max(needed, cells_.size() / 2) + kSlack;
    std::vector<Cell> bigger(cells_.size() + extra);
    std::copy(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(gap_begin_), bigger.begin());
    std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(gap_end_), cells_.end(),
              bigger.begin() + static_cast<std::ptrdiff_t>(gap_end_ + extra));
    gap_end_ += extra;
    cells_ = std::move(bigger);
  }

  std::vector<Cell> cells_;
  size_t gap_begin_;
  size_t gap_end_;
};

// A round of the definition: its number and the argument's letters, which every call it
// replaces receives.
struct Round {
  uint32_t number;
  Text argument;
};

}  // namespace

bool function_row_in_one_sweep(Text& t, const FunctionRow& row) {
  const size_t first = find_token(t, row.open);
  if (first == Text::npos) return true;
  if (t.size() > kMaxFunctionPassLength) raise_runtime(err::kOverflow);

  const size_t open = row.open.size();
  GapText g(t);
  g.skip(first);
  std::unordered_map<Text, std::vector<Round>> rounds;  // by argument in lower case
  uint32_t round_count = 0;
  Text key;
  Text replacement;
  for (size_t k = 0; (k = g.find(row.open, 0)) != TextView::npos;) {
    g.skip(k);
    size_t span = open;
    if (!row.close.empty()) {
      const size_t close_at = g.find(row.close, open);
      if (close_at == TextView::npos) return false;
      span = close_at + row.close.size();
    }
    const size_t argument_size = span - open - row.close.size();
    for (size_t s = 1; s < span; ++s) {
      if (g.token_at(s, row.open)) return false;
    }

    uint32_t made_in = 0;
    for (size_t s = 0; s < span; ++s) made_in = std::max(made_in, g.at(s).round);
    key.clear();
    for (size_t s = 0; s < argument_size; ++s) key.push_back(fold(g.at(open + s).ch));
    std::vector<Round>& same = rounds[key];
    auto round = std::find_if(same.begin(), same.end(), [&](const Round& r) { return r.number > made_in; });
    if (round == same.end()) {
      Text argument;
      argument.reserve(argument_size);
      for (size_t s = 0; s < argument_size; ++s) argument.push_back(g.at(open + s).ch);
      same.push_back(Round{++round_count, std::move(argument)});
      round = same.end() - 1;
    }

    replacement.assign(row.oracle_open).append(round->argument).append(row.oracle_close);
    g.erase(span);
    g.insert(replacement, round->number);
  }

  Text result = g.text();
  const bool grows = row.oracle_open.size() + row.oracle_close.size() > row.open.size() + row.close.size();
  if (grows && result.size() > kMaxFunctionPassLength) return false;
  t = std::move(result);
  return true;
}

}  // namespace nexolum::translate
