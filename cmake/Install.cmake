# What `cmake --install` delivers, under any prefix:
#   bin/                     the program and the hosts, as links into lib/corvane
#   lib/corvane/             the program, the modules, the automation layer and the hosts,
#                            each finding the others beside it, and the program's picture
#   lib/corvane/share/       the system folder: the shipped profiles and content, written
#                            there by the content generator
#   share/doc/corvane/       the README and docs/ in the tree's own layout, with every
#                            file their links reach (CLASSES.md, the pictures, the example
#                            script), so that each link of an installed page holds
# Nothing installed names the prefix: the program and each module find the system folder
# beside themselves, so the installed tree may be moved or copied whole.
include(GNUInstallDirs)

set(CORVANE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/corvane)
set(CORVANE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/corvane)
set(programs corvane corvane-regsvr corvane-script corvane-testcontainer)
set(modules corvane_com qvdrawx qvdrawix qvd2co qvdrawsrv)

set_target_properties(${programs} ${modules} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${programs} RUNTIME DESTINATION ${CORVANE_INSTALL_DIR})
install(TARGETS ${modules} LIBRARY DESTINATION ${CORVANE_INSTALL_DIR})

# The pages, and what their links reach, as cmake/InstallDocs.cmake finds them when it
# installs (the component "doc" installs these alone).
install(CODE "
  set(CORVANE_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(CORVANE_INSTALL_DOCDIR \"${CORVANE_INSTALL_DOCDIR}\")
" COMPONENT doc)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDocs.cmake COMPONENT doc)

# The links in bin/ are relative, as the tree is.
file(RELATIVE_PATH link_to_programs /root/${CMAKE_INSTALL_BINDIR} /root/${CORVANE_INSTALL_DIR})
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
  foreach(name ${programs})
    file(CREATE_LINK \"${link_to_programs}/\${name}\" \"\${root}/${CMAKE_INSTALL_BINDIR}/\${name}\" SYMBOLIC)
  endforeach()
")

# The content, written by the engine itself into the installed system folder.
install(CODE "
  set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CORVANE_INSTALL_DIR}\")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                          \"$<TARGET_FILE:corvane_content_generator>\" \"\${program}/share\" \"\${program}\"
                  RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR \"the program's content could not be written into \${program}/share\")
  endif()
")
