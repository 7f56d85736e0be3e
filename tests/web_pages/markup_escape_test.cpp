// The escapes for generated markup: texts without special characters unchanged, the others
// escaped so that the browser ends up with the text as given.
#include <gtest/gtest.h>

#include "nexolum/web/markup_escape.h"

namespace nexolum::markup {
namespace {

// Reads the body of a single-quoted script string back the way a script engine does, for the
// escapes that script_string writes; fails the test on a character that would end the string.
std::string read_script_string(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    EXPECT_NE(c, '\'') << "unescaped apostrophe in " << body;
    EXPECT_NE(c, '\n') << "line break in " << body;
    EXPECT_NE(c, '\r') << "line break in " << body;
    if (c != '\\') {
      out += c;
      continue;
    }
    const char e = body.at(++i);
    if (e == 'r') out += '\r';
    else if (e == 'n') out += '\n';
    else if (e == 'x') out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16)), i += 2;
    else if (e == 'u') out += body.substr(i + 1, 4) == "2028" ? "\u2028" : "\u2029", i += 4;
    else out += e;
  }
  return out;
}

TEST(ScriptString, EscapesOnlyWhatEndsTheStringOrTheScript) {
  const std::pair<const char*, const char*> cases[] = {
      {"Loja Centro", "Loja Centro"},
      {"", ""},
      {"Açaí & Cia. \"Ltda\"", "Açaí & Cia. \"Ltda\""},
      {"<img src=\"a.gif\"><b>x</b>", "<img src=\"a.gif\"><b>x\\x3C/b>"},
      {"O'Brien", "O\\'Brien"},
      {"c:\\dir", "c:\\\\dir"},
      {"a\r\nb", "a\\r\\nb"},
      {"</script><!-- <", "\\x3C/script>\\x3C!-- <"},
      {"x\u2028y\u2029", "x\\u2028y\\u2029"},
      {"\\'", "\\\\\\'"},
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(script_string(text), escaped) << text;
    EXPECT_EQ(read_script_string(script_string(text)), text) << text;
  }
}

TEST(DoubleQuotedScriptString, EscapesBothQuotes) {
  EXPECT_EQ(double_quoted_script_string("classif"), "classif");
  EXPECT_EQ(double_quoted_script_string("a\"b'c\\</x"), "a\\\"b\\'c\\\\\\x3C/x");
  EXPECT_EQ(read_script_string(double_quoted_script_string("a\"b'c</x")), "a\"b'c</x");
}

// Text content and quoted attribute values: blanks and accents stay, what ends a value or opens
// a tag becomes a character reference.
TEST(HtmlText, EscapesWhatEndsAQuotedValueOrOpensATag) {
  EXPECT_EQ(html_text("Região Sul, 1º andar"), "Região Sul, 1º andar");
  EXPECT_EQ(html_text(""), "");
  EXPECT_EQ(html_text("\"><script>alert('x')</script>&amp;"),
            "&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;amp;");
}

TEST(UnquotedAttribute, EscapesWhatEndsTheValueOrTheTag) {
  EXPECT_EQ(unquoted_attribute("/scripts/cal.asp"), "/scripts/cal.asp");
  EXPECT_EQ(unquoted_attribute("a=b;c"), "a=b;c");
  EXPECT_EQ(unquoted_attribute("a b\tc\nd\re\ff"), "a&#32;b&#9;c&#10;d&#13;e&#12;f");
  EXPECT_EQ(unquoted_attribute("x><script>\"'`&"), "x&gt;&lt;script&gt;&quot;&#39;&#96;&amp;");
}

TEST(QueryValue, KeepsLettersDigitsAndUnderscore) {
  EXPECT_EQ(query_value("dtInicio_2"), "dtInicio_2");
  EXPECT_EQ(query_value(""), "");
  EXPECT_EQ(query_value("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
  EXPECT_EQ(query_value("x.y-z~"), "x%2Ey%2Dz%7E");
  EXPECT_EQ(query_value("início"), "in%C3%ADcio");
}

}  // namespace
}  // namespace nexolum::markup
