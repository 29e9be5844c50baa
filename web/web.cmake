# The web page: the engine compiled to WebAssembly and embedded, with the
# page's styles and scripts, in one HTML file that needs nothing else:
# build-web/sched-compare.html.

set(WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)
# In the order they are inlined: each uses only what comes before it.
set(WEB_SCRIPTS ${WEB_DIR}/gantt.js ${WEB_DIR}/page.js)
set(WEB_SHELL ${CMAKE_CURRENT_BINARY_DIR}/shell.html)

add_custom_command(
  OUTPUT ${WEB_SHELL}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${WEB_DIR}/index.html
          -DSTYLE=${WEB_DIR}/style.css "-DSCRIPTS=${WEB_SCRIPTS}"
          -DOUT=${WEB_SHELL} -P ${WEB_DIR}/inline.cmake
  DEPENDS ${WEB_DIR}/index.html ${WEB_DIR}/style.css ${WEB_SCRIPTS}
          ${WEB_DIR}/inline.cmake
  COMMENT "Inlining the page's styles and scripts")
add_custom_target(web_shell DEPENDS ${WEB_SHELL})

add_executable(sched-compare-web web/engine.cpp web/engine_main.cpp)
target_link_libraries(sched-compare-web PRIVATE sched_core)
add_dependencies(sched-compare-web web_shell)
set_target_properties(sched-compare-web PROPERTIES
  OUTPUT_NAME sched-compare SUFFIX ".html" LINK_DEPENDS ${WEB_SHELL})
target_link_options(sched-compare-web PRIVATE
  --shell-file ${WEB_SHELL}
  -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_schedCompare
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sINCOMING_MODULE_JS_API=onRuntimeInitialized,print,printErr)
