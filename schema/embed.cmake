# Writes INPUT into OUTPUT as a C++ function returning the script's text.
file(READ ${INPUT} CONTENT)
set(DELIM "nx_schema")
file(WRITE ${OUTPUT} "#include <string_view>\nnamespace nexolum::schema {\nstd::string_view sqlite_script() {\n  static constexpr std::string_view kText = R\"${DELIM}(${CONTENT})${DELIM}\";\n  return kText;\n}\n}  // namespace nexolum::schema\n")
