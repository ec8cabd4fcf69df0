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

# How many of the given files include a Qt header themselves.
function(corvane_count_qt_includers out)
  set(count 0)
  foreach(file ${ARGN})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
    if(lines)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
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

# A target precompiles the outside headers (#include <...>) its folder's files include
# together with those the headers of the libraries it uses include; only outside headers go
# in, so a missing include of our own still fails.
# GCC's header of a target (some 180 MB) takes as long to build as four or five files and
# each file that loads it spends seconds of system time mapping it, so with GCC it pays only
# for a target that parses Qt's widget headers in many translation units (units: the files
# compiled, or the unity batches of a test program); the other engine libraries share the
# standard library's header instead (corvane_std_pch below).
# Clang's header is a tenth of the size and builds in about one file's time: a library of
# files that parse Qt's headers (platform/gdi) compiled in 40% of the processor time with
# it. So with clang an engine library of a few files where at least one file in five
# includes Qt precompiles its own; a library whose files hardly touch Qt (common/model) has
# little to gain and keeps the shared standard library header. The test programs keep the
# GCC rule: their batches already share the parsing, and test_model built no
# faster with a header of its own.
set(CORVANE_PRECOMPILE_MIN_UNITS 16)
set(CORVANE_CLANG_PRECOMPILE_MIN_FILES 4)
function(corvane_precompile target units kind)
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
  set(wanted OFF)
  if(widgets AND units GREATER_EQUAL CORVANE_PRECOMPILE_MIN_UNITS)
    set(wanted ON)
  elseif(kind STREQUAL "LIBRARY" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"
         AND units GREATER_EQUAL CORVANE_CLANG_PRECOMPILE_MIN_FILES)
    corvane_count_qt_includers(qt_files ${headers} ${sources})
    math(EXPR qt_share "${qt_files} * 5")
    if(qt_share GREATER_EQUAL units)
      set(wanted ON)
    endif()
  endif()
  if(widgets OR wanted)
    # Qt's lowercase keyword macros (emit, slots, signals, foreach) would silently rewrite
    # code (common/figures names a parameter emit); a precompiled header would bring them
    # even into files that never include Qt.
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  endif()
  if(wanted)
    list(TRANSFORM used PREPEND "<")
    list(TRANSFORM used APPEND ">")
    target_precompile_headers(${target} PRIVATE ${used})
  endif()
endfunction()

# The standard library headers most engine files include, precompiled once in the
# sanitized test build for every engine library without a header of its own. Parsing them
# was over half of a typical engine file's compile there; loading the shared header
# (some 65 MB) costs under a second, so a file that includes little of the standard
# library compiles a little slower and most compile a quarter faster. Only the Debug build
# uses it: every engine library compiles with the same options there, which a precompiled
# header needs (the build warns when one is refused), and the optimised builds still
# catch a missing #include of the standard library.
set(CORVANE_STD_HEADERS algorithm array climits cmath cstddef cstdint cstdio cstdlib cstring
    functional iterator limits map memory new optional string string_view utility vector)
function(corvane_std_pch target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  if(NOT TARGET corvane_std_pch)
    set(source ${CMAKE_BINARY_DIR}/corvane_std_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only carries the shared precompiled header.\n")
    add_library(corvane_std_pch OBJECT ${source})
    # The engine libraries are position independent (some are linked into modules).
    set_target_properties(corvane_std_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(headers ${CORVANE_STD_HEADERS})
    list(TRANSFORM headers PREPEND "<")
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(corvane_std_pch PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM corvane_std_pch)
endfunction()

# In the sanitized test build each engine file compiled alone generated and instrumented
# again the inline functions and templates its neighbours use, so the files of a library
# are compiled in batches included into one. A folder's files therefore define no name of
# their own twice at namespace scope (anonymous namespaces merge) and leave no macro defined
# behind them. The optimised builds compile every file alone, so a file that leans on an
# include of a neighbour in its batch still fails there. -DCORVANE_UNITY_BATCH=1 compiles
# the test build's engine files alone too.
set(CORVANE_UNITY_BATCH 8 CACHE STRING "Engine files per compile in the Debug build (1: each alone)")
# A test file is mostly checks that compile quickly at -O0 after the headers it shares with
# its neighbours, so the test programs take larger batches: 16 files built a third faster
# than 8.
set(CORVANE_TEST_UNITY_BATCH 16 CACHE STRING "Test files per compile in the Debug build (1: each alone)")
# Files per compile of the target in this build (1 when compiled alone).
function(corvane_unity_batch out batch)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND batch GREATER 1)
    set(${out} ${batch} PARENT_SCOPE)
  else()
    set(${out} 1 PARENT_SCOPE)
  endif()
endfunction()
function(corvane_unity target batch)
  corvane_unity_batch(batch ${batch})
  if(batch GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # Included into a batch, every file counts as a header to GCC, which then warns about
    # each class in a file's anonymous namespace that a member's type names.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
function(corvane_engine_unity target)
  corvane_unity(${target} ${CORVANE_UNITY_BATCH})
endfunction()

# One static library per folder: every .cpp of the folder belongs to it. A library links
# only libraries added before it (the layers run upward in the order the folders are added).
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_property(engine GLOBAL PROPERTY CORVANE_LIBRARIES)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^corvane_" AND NOT dep IN_LIST engine)
      message(FATAL_ERROR "${name} links ${dep}, which is not a library of a lower layer")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY CORVANE_LIBRARIES ${name})
    # Headers are named from the top of the tree ("common/model/kShape.h"); which of them
    # a folder may use, the layer check decides.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    list(LENGTH sources units)
    corvane_engine_unity(${name})
    corvane_precompile(${name} ${units} LIBRARY ${ARG_DEPS})
    get_target_property(own_pch ${name} PRECOMPILE_HEADERS)
    if(NOT own_pch)
      corvane_std_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set_property(TARGET ${name} PROPERTY CORVANE_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# The engine libraries a library uses, directly or not.
function(corvane_used_libraries out lib)
  get_property(engine GLOBAL PROPERTY CORVANE_LIBRARIES)
  set(used)
  set(pending ${lib})
  while(pending)
    list(POP_FRONT pending current)
    # A shared library keeps what it is built from to itself, but its folder still uses it.
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      get_target_property(deps ${current} LINK_LIBRARIES)
    else()
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(dep ${deps})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(dep IN_LIST engine AND NOT dep IN_LIST used)
        list(APPEND used ${dep})
        list(APPEND pending ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${used} PARENT_SCOPE)
endfunction()

# The layer check: a build step that fails on any include, forward declaration or symbol
# reaching a higher layer (scripts/check-layers says what it checks). Run after the
# libraries are built and whenever a source changes.
function(corvane_layer_check)
  get_property(engine GLOBAL PROPERTY CORVANE_LIBRARIES)
  set(lines)
  set(libraries)
  set(watched)
  foreach(lib ${engine})
    get_target_property(dir ${lib} CORVANE_FOLDER)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
    corvane_used_libraries(used ${lib})
    set(folders)
    foreach(dep ${used})
      get_target_property(depdir ${dep} CORVANE_FOLDER)
      file(RELATIVE_PATH depfolder ${CMAKE_SOURCE_DIR} ${depdir})
      list(APPEND folders ${depfolder})
    endforeach()
    list(JOIN folders " " folders)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND lines "${folder}\t$<TARGET_FILE:${lib}>\t${folders}")
      list(APPEND libraries ${lib})
    else()
      list(APPEND lines "${folder}\t\t${folders}")
    endif()
    foreach(sub "" "tests/" "tests/support/")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${sub}${folder}/*.h
           ${CMAKE_SOURCE_DIR}/${sub}${folder}/*.cpp)
      list(APPEND watched ${found})
    endforeach()
  endforeach()
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${content}\n")
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers ${CMAKE_BINARY_DIR}/layers.txt
            ${CMAKE_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/check-layers ${CMAKE_BINARY_DIR}/layers.txt ${libraries} ${watched}
    COMMENT "Checking that nothing reaches a higher layer"
    VERBATIM)
  add_custom_target(corvane_layer_check ALL DEPENDS ${stamp})
endfunction()

# The engine libraries among the given ones together with every engine library they use,
# dependents first (the reverse of the order the folders are added in), then the others.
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
  cmake_parse_arguments(ARG "WIDGETS" "SECONDS" "LIBS;LAUNCHER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # The test main installs what the program's start-up does for the layers tested (the
  # folder's InstallTestedLayers); nothing registers itself, so nothing is linked whole.
  corvane_engine_link_order(libs corvane_resources ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE ${libs})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE corvane_widget_testmain GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE CORVANE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  else()
    target_link_libraries(${name} PRIVATE corvane_testmain GTest::gtest GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Optimising the tests' own long bodies of checks costs more build time than it saves
  # when they run; the code under test keeps its optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0> ${CORVANE_TEST_SANITIZE})
  # Half of a test file's build is parsing the headers it shares with its neighbours, so
  # the test build compiles the files in batches included into one, like the engine's. The
  # files of a folder therefore define no name of their own twice at namespace scope
  # (anonymous namespaces merge) and leave no macro defined behind them, whichever files end
  # up in a batch; the optimised builds compile each alone, so a file still includes what it
  # uses.
  corvane_unity(${name} ${CORVANE_TEST_UNITY_BATCH})
  corvane_unity_batch(batch ${CORVANE_TEST_UNITY_BATCH})
  list(LENGTH sources files)
  math(EXPR units "(${files} + ${batch} - 1) / ${batch}")
  corvane_precompile(${name} ${units} TEST ${ARG_LIBS} corvane_testmain)
  # The program runs as one test: all its suites in one process, in a shuffled order and
  # twice, so that a case which leaves state behind (settings, services, files, the
  # application's) fails the cases after it instead of hiding in a process of its own. A
  # failing run prints its seed; --gtest_random_seed=N repeats that order.
  # SECONDS: about how long the program runs in the test build. ctest starts the longest
  # first, so that `ctest -j` does not end on one of them alone, and allows each several times
  # that. LAUNCHER: a command the program runs under (dbus-run-session --).
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 10)
  endif()
  math(EXPR timeout "${ARG_SECONDS} * 5 + 300")
  add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}> --gtest_shuffle --gtest_repeat=2)
  # The test carries the folder of the tree it tests as its label, and check-FOLDER (slashes
  # as dashes: check-common-model) rebuilds the program and runs it.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS ${folder}
    COST ${ARG_SECONDS} TIMEOUT ${timeout})
  # Nothing of the caller's Qt settings that moves or resizes what the tests measure
  # (scaling, the fonts' resolution, a style or theme, an input method), and never the
  # caller's session bus, where a developer's own programs answer: a program has the bus
  # its launcher starts, or none. xvfb-session clears the same for the sessions.
  set(unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY
      QT_USE_PHYSICAL_DPI QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_IM_MODULE)
  if(NOT ARG_LAUNCHER)
    list(APPEND unset DBUS_SESSION_BUS_ADDRESS)
  endif()
  list(TRANSFORM unset APPEND "=unset:")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${unset}")
  string(REPLACE "/" "-" check check-${folder})
  add_custom_target(${check}
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} -L "^${folder}$" --output-on-failure
    USES_TERMINAL VERBATIM)
  add_dependencies(${check} ${name})
endfunction()

# A loadable module (an in-process server): hidden visibility, only the four entry points
# exported (cmake/module.map), its own references bound inside it, and no unique symbols
# that would tie two modules' copies of a template's data together.
function(corvane_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_options(${name} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/module.map -Wl,-Bsymbolic)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/module.map)
  target_link_libraries(${name} PRIVATE corvane_com ${ARG_LIBS})
endfunction()
