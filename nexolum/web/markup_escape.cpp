/*
 * Escapes text for script strings, markup and query values, one pass over the bytes for each call.
 * The public functions for script strings and markup are thin choices over two shared loops, which
 * differ by the set of quotes or by the `unquoted` flag. Input bytes are read once and the output
 * is never read again, so a backslash or '&' added here is not escaped a second time. Callers must
 * therefore apply one function once, for the place where the text goes.
 */
#include "nexolum/web/markup_escape.h"

namespace nexolum::markup {
namespace {

// In UTF-8 each separator is three bytes long, so it is matched as a string and not as one char.
constexpr std::string_view kLineSeparator = "\u2028";
constexpr std::string_view kParagraphSeparator = "\u2029";

// Compares ASCII ranges directly, so the result does not depend on the locale and bytes from 0x80
// up are never word bytes.
bool is_word_byte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The body of script_string: `quotes` are the quote characters escaped with a backslash.
std::string escape_script(std::string_view text, std::string_view quotes) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    if (c == '\\') {
      out += "\\\\";
    } else if (quotes.find(c) != std::string_view::npos) {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      // The bounds test comes first because the next byte is read; a '<' at the very end of the
      // text stays as it is. For example, a</b> becomes a\x3C/b>.
      out += "\\n";
    } else if (c == '<' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '!')) {
      out += "\\x3C";
    } else if (rest.starts_with(kLineSeparator)) {
      out += "\\u2028";
      // Skips the two remaining bytes of the separator; the loop's own ++i steps over the third.
      i += kLineSeparator.size() - 1;
    } else if (rest.starts_with(kParagraphSeparator)) {
      out += "\\u2029";
      i += kParagraphSeparator.size() - 1;
    } else {
      out += c;
    }
  }
  return out;
}

// The character reference that stands for `c` in markup, or nothing when `c` stays as it is;
// `unquoted` adds the characters that end an attribute value written without quotes.
std::string_view reference(char c, bool unquoted) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: break;
  }
  // The five characters above are replaced in both modes; the blanks and the backquote matter only
  // where no quotes enclose the value.
  if (!unquoted) return {};
  switch (c) {
    case '`': return "&#96;";
    case ' ': return "&#32;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\f': return "&#12;";
    case '\r': return "&#13;";
    default: return {};
  }
}

std::string escape_markup(std::string_view text, bool unquoted) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // An empty reference means "keep the character", so no character can be mapped to nothing.
    const std::string_view ref = reference(c, unquoted);
    if (ref.empty()) {
      out += c;
    } else {
      out += ref;
    }
  }
  return out;
}

}  // namespace

std::string script_string(std::string_view text) { return escape_script(text, "'"); }

std::string double_quoted_script_string(std::string_view text) { return escape_script(text, "'\""); }

std::string html_text(std::string_view text) { return escape_markup(text, false); }

std::string unquoted_attribute(std::string_view text) { return escape_markup(text, true); }

std::string query_value(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Made unsigned before the shift: a negative char would give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (is_word_byte(byte)) {
      out += c;
    } else {
      out += '%';
      // High half first: the two UTF-8 bytes C3 A9 of "é" become %C3%A9.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace nexolum::markup
