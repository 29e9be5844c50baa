cmake_policy(VERSION 3.20)
# Writes the page's shell: the template with its styles and its scripts put
# inline. The scripts are modules, so that the tests can import them; inline,
# they run as one script, their import lines dropped and their exports made
# plain declarations.
file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
set(script "")
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(path ${SCRIPTS})
  file(READ ${path} source)
  string(REGEX REPLACE "(^|\n)import [^\n]*" "\\1" source "${source}")
  string(REGEX REPLACE "(^|\n)export " "\\1" source "${source}")
  string(APPEND script "${source}\n")
endforeach()
string(REPLACE "/*INLINE STYLE*/" "${style}" page "${page}")
string(REPLACE "/*INLINE SCRIPT*/" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
