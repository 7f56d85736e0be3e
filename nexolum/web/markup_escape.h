// Texts that pages and callers supply, made safe for the place in generated markup where they
// go. Each keeps the value the browser ends up with: a text without the characters named below
// comes out unchanged.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::markup {

// For inside a single-quoted JavaScript string in a script block: the backslash, the apostrophe
// and line breaks (CR, LF, U+2028, U+2029) as escapes, and a '<' that starts "</" or "<!" as
// \x3C, so that the text can neither end the string nor the script block. Double quotes and
// other markup ("<img src=\"a.gif\">") stay as they are.
std::string script_string(std::string_view text);

// As script_string, for a string in double quotes: the double quote as \" as well.
std::string double_quoted_script_string(std::string_view text);

// For text content and for attribute values in double or single quotes: '&', '<', '>', '"' and
// '\'' as character references, so that the text can neither end the value nor open a tag.
std::string html_text(std::string_view text);

// For an attribute value written without quotes: '&', '<', '>', '"', '\'', '`' and the blanks
// (space, tab, CR, LF, form feed) as character references, so that the value cannot end early
// or close the tag.
std::string unquoted_attribute(std::string_view text);

// For a query-string value in a link: ASCII letters, digits and '_' unchanged, every other byte
// of the UTF-8 text as %XX (upper-case hexadecimal; a blank is %20).
std::string query_value(std::string_view text);

}  // namespace nexolum::markup
