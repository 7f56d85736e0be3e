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

using Cell = FunctionSweep::Cell;

// First occurrence of `token` in `t` that starts at or after `from` and before `end`.
size_t find_starting_before(TextView t, TextView token, size_t from, size_t end) {
  if (from >= end) return TextView::npos;
  return find_token(t.substr(0, std::min(t.size(), end + token.size() - 1)), token, from);
}

// What the sweep has still to look at: the cells of the latest replacements (the front), then
// the rest of the original text, whose characters were written by no round. Offsets count from
// the sweep position. The front lives in storage that the caller keeps, filled from its end so
// that a replacement can be put before it.
class Ahead {
 public:
  Ahead(TextView input, size_t from, std::vector<Cell>& storage)
      : input_(input), pos_(from), front_(storage), front_begin_(storage.size()) {}

  size_t front_size() const { return front_.size() - front_begin_; }
  size_t size() const { return front_size() + input_.size() - pos_; }

  char32_t ch(size_t k) const {
    const size_t fs = front_size();
    return k < fs ? front_[front_begin_ + k].ch : input_[pos_ + k - fs];
  }
  uint32_t round(size_t k) const { return k < front_size() ? front_[front_begin_ + k].round : 0; }

  bool token_at(size_t k, TextView token) const {
    if (size() < k || size() - k < token.size()) return false;
    for (size_t i = 0; i < token.size(); ++i) {
      if (!same_letters(ch(k + i), token[i])) return false;
    }
    return true;
  }

  // Offset of the first occurrence of `token` that starts at or after `from` and before `end`.
  size_t find(TextView token, size_t from, size_t end = TextView::npos) const {
    const size_t fs = front_size();
    for (size_t k = from; k < fs && k < end; ++k) {
      if (token_at(k, token)) return k;
    }
    const size_t start = pos_ + (from > fs ? from - fs : 0);
    const size_t stop = end == TextView::npos ? input_.size() : pos_ + (end > fs ? end - fs : 0);
    const size_t hit = find_starting_before(input_, token, start, stop);
    return hit == TextView::npos ? hit : fs + (hit - pos_);
  }

  // Moves the first n characters to the end of `out`.
  void take(size_t n, Text& out) {
    const size_t from_front = std::min(n, front_size());
    for (size_t i = 0; i < from_front; ++i) out.push_back(front_[front_begin_ + i].ch);
    front_begin_ += from_front;
    out.append(input_, pos_, n - from_front);
    pos_ += n - from_front;
  }

  // Drops the first n characters.
  void drop(size_t n) {
    const size_t from_front = std::min(n, front_size());
    front_begin_ += from_front;
    pos_ += n - from_front;
  }

  // Puts `s`, written by `round`, before what is left to look at.
  void put_front(TextView s, uint32_t round) {
    if (front_begin_ < s.size()) make_room(s.size());
    front_begin_ -= s.size();
    for (size_t i = 0; i < s.size(); ++i) front_[front_begin_ + i] = Cell{s[i], round};
  }

 private:
  void make_room(size_t needed) {
    const size_t fs = front_size();
    const size_t old_size = front_.size();
    front_.resize(old_size + needed + fs + 64);
    std::copy_backward(front_.begin() + static_cast<std::ptrdiff_t>(front_begin_),
                       front_.begin() + static_cast<std::ptrdiff_t>(old_size), front_.end());
    front_begin_ = front_.size() - fs;
  }

  TextView input_;
  size_t pos_;
  std::vector<Cell>& front_;
  size_t front_begin_;
};

// A round of the definition: its number and the argument's letters, which every call it
// replaces receives.
struct Round {
  uint32_t number;
  Text argument;
};

}  // namespace

bool FunctionSweep::run(Text& t, const FunctionRow& row) {
  const size_t first = find_token(t, row.open);
  if (first == Text::npos) return true;
  if (t.size() > kMaxFunctionPassLength) raise_runtime(err::kOverflow);

  const size_t open = row.open.size();
  Text& out = spare_;
  out.assign(t, 0, first);
  Ahead ahead(t, first, cells_);
  std::unordered_map<Text, std::vector<Round>> rounds;  // by argument in lower case
  uint32_t round_count = 0;
  Text key;
  Text replacement;
  for (size_t k; (k = ahead.find(row.open, 0)) != TextView::npos;) {
    ahead.take(k, out);
    size_t span = open;
    if (!row.close.empty()) {
      const size_t close_at = ahead.find(row.close, open);
      if (close_at == TextView::npos) return false;
      span = close_at + row.close.size();
    }
    if (ahead.find(row.open, 1, span) != TextView::npos) return false;
    const size_t argument_size = span - open - row.close.size();

    uint32_t made_in = 0;
    for (size_t s = 0; s < span && s < ahead.front_size(); ++s) made_in = std::max(made_in, ahead.round(s));
    key.clear();
    for (size_t s = 0; s < argument_size; ++s) key.push_back(fold(ahead.ch(open + s)));
    std::vector<Round>& same = rounds[key];
    auto round = std::find_if(same.begin(), same.end(), [&](const Round& r) { return r.number > made_in; });
    if (round == same.end()) {
      Text argument;
      argument.reserve(argument_size);
      for (size_t s = 0; s < argument_size; ++s) argument.push_back(ahead.ch(open + s));
      same.push_back(Round{++round_count, std::move(argument)});
      round = same.end() - 1;
    }

    replacement.assign(row.oracle_open).append(round->argument).append(row.oracle_close);
    ahead.drop(span);
    ahead.put_front(replacement, round->number);
  }
  ahead.take(ahead.size(), out);

  const bool grows = row.oracle_open.size() + row.oracle_close.size() > row.open.size() + row.close.size();
  if (grows && out.size() > kMaxFunctionPassLength) return false;
  t.swap(out);
  return true;
}

}  // namespace nexolum::translate
