# Writes the files of INPUT (a list), one after the other, into OUTPUT as a C++ function
# FUNCTION (default sqlite_script) returning the script's text.
if(NOT FUNCTION)
  set(FUNCTION sqlite_script)
endif()
set(CONTENT "")
foreach(file ${INPUT})
  file(READ ${file} PART)
  string(APPEND CONTENT "${PART}")
endforeach()
set(DELIM "nx_schema")
file(WRITE ${OUTPUT} "#include <string_view>\nnamespace nexolum::schema {\nstd::string_view ${FUNCTION}() {\n  static constexpr std::string_view kText = R\"${DELIM}(${CONTENT})${DELIM}\";\n  return kText;\n}\n}  // namespace nexolum::schema\n")
