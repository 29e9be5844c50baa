# The web page: the engine compiled to WebAssembly and embedded, with the
# page's styles and scripts, in one HTML file that needs nothing else:
# build-web/sched-compare.html.

set(WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(WEB_MODULES ${WEB_DIR}/html.js ${WEB_DIR}/engine.js ${WEB_DIR}/gantt.js
                ${WEB_DIR}/handout.js ${WEB_DIR}/practice.js ${WEB_DIR}/page.js)
set(WEB_SHELL ${CMAKE_CURRENT_BINARY_DIR}/shell.html)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_custom_command(
  OUTPUT ${WEB_SHELL}
  COMMAND Python3::Interpreter ${WEB_DIR}/inline.py ${WEB_DIR}/index.html
          ${WEB_DIR}/style.css ${WEB_SHELL} ${WEB_MODULES}
  DEPENDS ${WEB_DIR}/index.html ${WEB_DIR}/style.css ${WEB_MODULES}
          ${WEB_DIR}/inline.py
  COMMENT "Inlining the page's styles and modules"
  VERBATIM)
add_custom_target(web_shell DEPENDS ${WEB_SHELL})

add_executable(sched-compare-web web/engine.cpp web/engine_main.cpp)
target_link_libraries(sched-compare-web PRIVATE app explain sched core)
add_dependencies(sched-compare-web web_shell)
set_target_properties(sched-compare-web PROPERTIES
  OUTPUT_NAME sched-compare SUFFIX ".html" LINK_DEPENDS ${WEB_SHELL})
target_link_options(sched-compare-web PRIVATE
  --shell-file ${WEB_SHELL}
  -sSINGLE_FILE=1
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=createSchedEngine
  -sEXPORTED_FUNCTIONS=_schedAsk,_schedAnswerLength,_schedTrap,_malloc,_free)

# Debian's Emscripten runs its JavaScript tools with the machine's Node,
# which finds Debian's node-* modules (acorn) only through NODE_PATH when it
# is not Debian's own Node.
foreach(folder /usr/share/nodejs /usr/lib/nodejs)
  if(NOT SCHED_NODE_MODULES AND EXISTS ${folder}/acorn/package.json)
    set(SCHED_NODE_MODULES ${folder})
  endif()
endforeach()
if(SCHED_NODE_MODULES AND NOT DEFINED ENV{NODE_PATH})
  set_property(TARGET sched-compare-web PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env NODE_PATH=${SCHED_NODE_MODULES}")
endif()
