// Passes 1 and 2: the outer-join operators "=*" and "*=".
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/error.h"

namespace nexolum::translate {

// Each rewrite keeps the text before the operator except its last character, so the first "=*"
// of the new text is either the next one of the old text or one that the inserted "=" makes with
// a following "*". Copying character by character and checking the last character kept against
// the next one finds both, in order.
void right_outer_joins(Text& t) {
  if (t.find(U"=*") == Text::npos) return;
  Text out;
  out.reserve(t.size() + t.size() / 8);
  for (size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c == U'*' && !out.empty() && out.back() == U'=') {
      if (out.size() == 1) {
        // "=*" at the very start: there is no character before it to drop.
        out.append(t, i);
        t = std::move(out);
        raise_runtime(err::kInvalidCall);
      }
      out.resize(out.size() - 2);
      out.append(U"(+) =");
      continue;
    }
    out.push_back(c);
  }
  t = std::move(out);
}

namespace {

constexpr TextView kAnd = U"and";
constexpr TextView kOrderBy = U"order by";
constexpr TextView kGroupBy = U"group by";
constexpr TextView kMark = U"(+)";

// Starting indexes of every occurrence of a token, ignoring case.
std::vector<size_t> occurrences(TextView t, TextView token) {
  std::vector<size_t> at;
  for (size_t i = find_token(t, token); i != TextView::npos; i = find_token(t, token, i + 1)) at.push_back(i);
  return at;
}

// The occurrences of "order by" or "group by" in the text the pass started from. A rewrite never
// makes a new one; it can break one by dropping its last letter.
class EndTokens {
 public:
  EndTokens(TextView t, TextView token)
      : length_(token.size()), starts_(occurrences(t, token)), alive_(starts_.size(), true) {}

  std::optional<size_t> first() {
    while (first_ < starts_.size() && !alive_[first_]) ++first_;
    if (first_ == starts_.size()) return std::nullopt;
    return starts_[first_];
  }

  // The original character at `index` is no longer part of the text.
  void drop_char(size_t index) {
    if (index + 1 < length_) return;
    const size_t start = index + 1 - length_;
    auto it = std::lower_bound(starts_.begin(), starts_.end(), start);
    if (it != starts_.end() && *it == start) alive_[static_cast<size_t>(it - starts_.begin())] = false;
  }

 private:
  size_t length_;
  std::vector<size_t> starts_;
  std::vector<bool> alive_;
  size_t first_ = 0;
};

// Pass 2 keeps every character of the text it started from in order, except the "*" of each
// operator and the character before each end of condition, and inserts "(+) " before the end.
// The text is therefore kept as the original characters plus, for each original index e, the
// number of marks put before it: the character before e is then replaced by "(+)" that many
// times and a blank ("(+)(+) " for two conditions ending at the same "and"). Marks at the end
// of the text ("(+) " each) follow conditions that run to the end. Every mark stands after the
// part already copied, so copying goes on in runs up to the next "=" or the next replaced
// character.
//
// A rewrite neither makes nor breaks an "and" (the characters around the changes are "=", "(",
// ")" and blanks), so the "and" that ends a condition is the first "and" of the original text
// after the operator. "order by" and "group by" are searched from the start, so the first one
// still whole is kept.
class LeftJoinRewrite {
 public:
  explicit LeftJoinRewrite(Text& t)
      : t_(t), ands_(occurrences(t, kAnd)), orders_(t, kOrderBy), groups_(t, kGroupBy) {}

  void run() {
    const size_t n = t_.size();
    out_.reserve(n + n / 8);
    size_t next_equals = t_.find(U'=');
    size_t x = 0;
    while (x < n) {
      if (next_equals < x) next_equals = t_.find(U'=', x);
      const size_t next_dropped = marks_.empty() ? Text::npos : marks_.begin()->first - 1;
      const size_t stop = std::min({next_equals, next_dropped, n});
      if (stop > x) {
        out_.append(t_, x, stop - x);
        back_origin_ = stop - 1;
        x = stop;
        continue;
      }
      if (x == next_dropped) {
        append_marks(marks_.begin()->second);
        marks_.erase(marks_.begin());
        ++x;
        continue;
      }
      // An "=": an operator when the text copied so far ends with a "*".
      if (!out_.empty() && out_.back() == U'*') {
        rewrite(x);
        continue;  // the "=" may have been dropped, or another "*" may stand before it now
      }
      out_.push_back(U'=');
      back_origin_ = x;
      ++x;
    }
    append_end_marks();
    t_ = std::move(out_);
  }

 private:
  void append_marks(uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) out_.append(kMark);
    out_.push_back(U' ');
    back_origin_ = Text::npos;
  }

  void append_end_marks() {
    for (uint32_t k = 0; k < end_marks_; ++k) out_.append(U"(+) ");
  }

  // The operator whose "*" ends the copied text and whose "=" is the original character at x.
  void rewrite(size_t x) {
    // The "*" is an original character: marks hold none.
    const size_t star = back_origin_;
    const std::optional<size_t> end = condition_end(star);
    if (end && *end < star) fail(x);  // the end lies before the operator
    out_.pop_back();
    // What stands before the "*" is the original character before it: that one is never
    // replaced by marks (a condition end starts with a letter), nor dropped as an operator's
    // "*" (it is followed by this "*", not by an "=").
    back_origin_ = star - 1;
    if (!end) {
      ++end_marks_;
      return;
    }
    if (marks_[*end]++ == 0) {
      orders_.drop_char(*end - 1);
      groups_.drop_char(*end - 1);
    }
  }

  std::optional<size_t> condition_end(size_t star) {
    auto next_and = std::upper_bound(ands_.begin(), ands_.end(), star);
    if (next_and != ands_.end()) return *next_and;
    if (auto order = orders_.first()) return order;
    return groups_.first();
  }

  // Leaves the text as it stands (copied part, then the rest from x) and raises.
  [[noreturn]] void fail(size_t x) {
    for (const auto& [end, count] : marks_) {
      out_.append(t_, x, end - 1 - x);
      append_marks(count);
      x = end;
    }
    out_.append(t_, x);
    append_end_marks();
    t_ = std::move(out_);
    raise_runtime(err::kInvalidCall);
  }

  Text& t_;
  std::vector<size_t> ands_;
  EndTokens orders_;
  EndTokens groups_;
  std::map<size_t, uint32_t> marks_;  // original index of a condition end -> marks before it
  uint32_t end_marks_ = 0;            // conditions that run to the end of the text
  Text out_;
  size_t back_origin_ = Text::npos;  // original index of the last copied character, if it is one
};

}  // namespace

void left_outer_joins(Text& t) {
  if (t.find(U"*=") == Text::npos) return;
  LeftJoinRewrite(t).run();
}

}  // namespace nexolum::translate
