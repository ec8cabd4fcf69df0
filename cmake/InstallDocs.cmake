# Installs the README and the pages of docs/ under CORVANE_INSTALL_DOCDIR in the tree's
# own layout, with every file their links reach (the pages they link, whose links are
# followed too, the pictures, the example script), so that each link of an installed page
# leads to an installed file. The pages name what they link: the installation follows the
# links rather than keeping a list of its own. A link that leads nowhere in the tree is the
# docs check's to report. Run by `cmake --install` with CORVANE_SOURCE_DIR and
# CORVANE_INSTALL_DOCDIR set.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
file(GLOB doc_pages RELATIVE ${CORVANE_SOURCE_DIR} ${CORVANE_SOURCE_DIR}/docs/*.md)
set(doc_files README.md ${doc_pages})
set(doc_unread ${doc_files})
while(doc_unread)
  list(POP_FRONT doc_unread page)
  if(NOT page MATCHES "\\.md$")
    continue()
  endif()
  file(READ ${CORVANE_SOURCE_DIR}/${page} text)
  # "](target)" and "](target#part)": links into the tree, not addresses ("https:").
  # Brackets and semicolons, which a list of texts cannot hold, go first.
  string(REPLACE "](" "<link>" text "${text}")
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX MATCHALL "<link>[^)#: \t\n]+" links "${text}")
  cmake_path(GET page PARENT_PATH folder)
  foreach(link IN LISTS links)
    string(SUBSTRING "${link}" 6 -1 target)
    cmake_path(APPEND folder "${target}" OUTPUT_VARIABLE linked)
    cmake_path(NORMAL_PATH linked)
    if(linked MATCHES "^\\.\\./" OR NOT EXISTS ${CORVANE_SOURCE_DIR}/${linked}
       OR IS_DIRECTORY ${CORVANE_SOURCE_DIR}/${linked})
      continue()
    endif()
    if(NOT linked IN_LIST doc_files)
      list(APPEND doc_files ${linked})
      list(APPEND doc_unread ${linked})
    endif()
  endforeach()
endwhile()
foreach(file IN LISTS doc_files)
  cmake_path(GET file PARENT_PATH folder)
  set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CORVANE_INSTALL_DOCDIR}")
  if(folder)
    string(APPEND destination "/${folder}")
  endif()
  file(INSTALL ${CORVANE_SOURCE_DIR}/${file} DESTINATION "${destination}")
endforeach()
cmake_policy(POP)
