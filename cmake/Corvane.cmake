# The library and system headers (#include <...>) the given files include.
function(corvane_system_headers out)
  set(headers)
  foreach(file ${ARGN})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>]+>")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^<]*<([^>]+)>.*$" "\\1" header "${line}")
      list(APPEND headers ${header})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Whether any of the headers is one of Qt's widget headers.
function(corvane_uses_widgets out)
  set(found OFF)
  get_target_property(dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER dirs INCLUDE REGEX "QtWidgets$")
  foreach(header ${ARGN})
    foreach(dir ${dirs})
      if(EXISTS ${dir}/${header})
        set(found ON)
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A target whose files include Qt's widget headers mostly parses them, and precompiles the
# outside headers (#include <...>) its folder's files include together with those the
# headers of the libraries it uses include; only outside headers go in, so a missing
# include of our own still fails. Elsewhere the work is generating code, and loading a
# precompiled header (over 60 MB with debug information) costs a small translation unit
# more than it saves: measured on the engine and the tests, it made their build slower.
function(corvane_precompile target)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  corvane_system_headers(public ${headers})
  corvane_system_headers(own ${headers} ${sources})
  set(used ${own})
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      get_target_property(dep_public ${dep} CORVANE_PUBLIC_HEADERS)
      if(dep_public)
        list(APPEND public ${dep_public})
        list(APPEND used ${dep_public})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES public)
  list(REMOVE_DUPLICATES used)
  set_property(TARGET ${target} PROPERTY CORVANE_PUBLIC_HEADERS ${public})
  corvane_uses_widgets(widgets ${own})
  if(widgets)
    list(TRANSFORM used PREPEND "<")
    list(TRANSFORM used APPEND ">")
    target_precompile_headers(${target} PRIVATE ${used})
    # The precompiled header brings Qt into files that never include it; its lowercase
    # keyword macros (emit, slots, signals, foreach) would silently rewrite their code.
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  endif()
endfunction()

set(CORVANE_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)

# One static library per folder: every .cpp of the folder belongs to it.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY CORVANE_LIBRARIES ${name})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    corvane_precompile(${name} ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# Serialisable classes register themselves from static initialisers, so the engine's
# libraries are linked whole into every program that may read them back by name.
function(corvane_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
  # Every engine library reached from here, directly or not, goes in whole.
  get_property(engine GLOBAL PROPERTY CORVANE_LIBRARIES)
  foreach(lib ${engine})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# The engine libraries among the given ones together with every engine library they use,
# dependents first (the reverse of the order the folders are added in), then the others.
# A library linked whole must appear once on the link line: listed in this order, nothing
# has to be repeated after it.
function(corvane_engine_link_order out)
  get_property(engine GLOBAL PROPERTY CORVANE_LIBRARIES)
  set(wanted ${ARGN})
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST engine)
      get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
      foreach(dep ${deps})
        if(dep IN_LIST engine AND NOT dep IN_LIST wanted)
          list(APPEND wanted ${dep})
          list(APPEND pending ${dep})
        endif()
      endforeach()
    endif()
  endwhile()
  set(ordered)
  list(REVERSE engine)
  foreach(lib ${engine})
    if(lib IN_LIST wanted)
      list(APPEND ordered ${lib})
    endif()
  endforeach()
  foreach(lib ${wanted})
    if(NOT lib IN_LIST engine)
      list(APPEND ordered ${lib})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# One test binary per folder: every .cpp of the folder, with the shared test main (WIDGETS:
# the main of the tests of windows).
function(corvane_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # The test main loads the program's strings and cursors, as the program does at start-up.
  corvane_engine_link_order(libs corvane_resources ${ARG_LIBS})
  corvane_link_whole(${name} ${libs})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE corvane_widget_testmain GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE CORVANE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  else()
    target_link_libraries(${name} PRIVATE corvane_testmain GTest::gtest GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Optimising the tests' own long bodies of checks costs more build time than it saves
  # when they run; the code under test keeps its optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # Half of a test file's build is parsing the headers it shares with its neighbours, so
  # the files are compiled in batches of eight included into one. The files of a folder
  # therefore define no name of their own twice at namespace scope (anonymous namespaces
  # merge) and leave no macro defined behind them, whichever files end up in a batch.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  corvane_precompile(${name} ${ARG_LIBS} corvane_testmain)
  corvane_test_suites(${name})
endfunction()

# A test program's cases run one process per test suite (starting a sanitized program with
# its application object costs more than most cases); ctest lists the program and suite,
# and a failing suite's output names its failing cases.
function(corvane_test_suites name)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS \"$<TARGET_FILE:${name}>\")
  if(NOT EXISTS \"${tests_file}\" OR NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${name}>\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DPROGRAM=$<TARGET_FILE:${name}> -DNAME=${name}
      -DOUTPUT=${tests_file} -P \"${CORVANE_TEST_SUITES_SCRIPT}\")
  endif()
  include(\"${tests_file}\")
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
