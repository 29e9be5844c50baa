# What `cmake --install` puts where, and the packages CPack makes of it: a
# .deb for Debian and Ubuntu (`cpack -G DEB`), a zip for Windows
# (`cpack -G ZIP` in the Windows build). The version is the project's.

# The web page goes with the program where it has been built first (it
# needs Emscripten, a build of its own): this option names it, and nothing
# is missed when it is not there.
set(SCHED_WEB_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/build-web/sched-compare.html
  CACHE FILEPATH "The built web page to install beside the program, if it is there")

if(WIN32)
  # The zip holds the program, the two guides and the licence side by side.
  install(TARGETS sched-compare RUNTIME DESTINATION .)
  install(FILES README.md README.zh-CN.md LICENSE DESTINATION .)
  install(FILES ${SCHED_WEB_PAGE} DESTINATION . OPTIONAL)
else()
  include(GNUInstallDirs)
  install(TARGETS sched-compare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual pages compressed, as Debian installs manual pages: the
  # English one, and the Chinese one where `man -L zh_CN` looks.
  find_program(SCHED_GZIP gzip)
  foreach(language IN ITEMS "" zh_CN)
    if(language)
      set(source doc/${language}/sched-compare.1)
      set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
      set(page ${CMAKE_CURRENT_BINARY_DIR}/${language}/sched-compare.1.gz)
    else()
      set(source doc/sched-compare.1)
      set(destination ${CMAKE_INSTALL_MANDIR}/man1)
      set(page ${CMAKE_CURRENT_BINARY_DIR}/sched-compare.1.gz)
    endif()
    if(SCHED_GZIP)
      get_filename_component(folder ${page} DIRECTORY)
      add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${SCHED_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${page}
        DEPENDS ${source}
        COMMENT "Compressing the manual page ${source}")
      list(APPEND pages ${page})
    else()
      set(page ${source})
    endif()
    install(FILES ${page} DESTINATION ${destination})
  endforeach()
  if(SCHED_GZIP)
    add_custom_target(manual_page ALL DEPENDS ${pages})
  endif()
  install(FILES LICENSE
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/sched-compare
    RENAME copyright)
  install(FILES ${SCHED_WEB_PAGE}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/sched-compare OPTIONAL)
endif()

set(CPACK_PACKAGE_NAME sched-compare)
set(CPACK_PACKAGE_VENDOR "The sched-compare authors")
set(CPACK_PACKAGE_CONTACT "The sched-compare authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "five CPU-scheduling disciplines on the same processes")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded, not linked, when a terminal's lines are edited (app/line_editor.cpp),
# so the shared libraries' scan cannot see it; without it the terminal is
# read with its own line editing.
if(SCHED_HAVE_LIBEDIT)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libedit2)
endif()
# The summary is the package's first description line; this, the rest.
set(CPACK_PACKAGE_DESCRIPTION
"sched-compare is for learning, teaching and checking CPU scheduling. Type a
set of processes once at the console and it runs them through a four-level
multilevel feedback queue, non-preemptive shortest job first, first come
first served, a sweep round robin and a queue round robin, and prints when
every process finishes in each. On request it adds each discipline's
turnaround, weighted turnaround, waiting and response times, a comparison
of their means, and a timeline. Its texts are Chinese.")

if(WIN32)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
