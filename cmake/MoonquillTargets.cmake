# Helpers that keep each folder's CMakeLists.txt to a few lines.

# mq_library(<target> [DEPS <libs...>] [EXCLUDE <regex>])
# One static library from every .cpp under the calling folder (sub-folders included).
function(mq_library target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES MQ_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY MQ_LIBRARIES ${target})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# mq_folder_library(<folder> <variable>)
# Sets the variable to the library that mq_library made in a source folder, or to mq_<folder> with '/' as '_'
# for a library made otherwise (tools/demowalk).
function(mq_folder_library folder variable)
  get_property(libraries GLOBAL PROPERTY MQ_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(libraryFolder ${library} MQ_FOLDER)
    if(libraryFolder STREQUAL folder)
      set(${variable} ${library} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REPLACE "/" "_" library "mq_${folder}")
  set(${variable} ${library} PARENT_SCOPE)
endfunction()

# mq_write_library_graph(<file>)
# Writes the links between the project's libraries, one "library folder -> library folder" line each, for
# scripts/check-includes --links.
function(mq_write_library_graph file)
  get_property(libraries GLOBAL PROPERTY MQ_LIBRARIES)
  set(graph "")
  foreach(library IN LISTS libraries)
    get_target_property(folder ${library} MQ_FOLDER)
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST libraries)
        get_target_property(linkFolder ${link} MQ_FOLDER)
        string(APPEND graph "${library} ${folder} -> ${link} ${linkFolder}\n")
      endif()
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${graph}")
endfunction()

# The desktop cases of a test program: those whose full name (Suite.Case) holds "Desktop" or "Xvfb". A program given
# DESKTOP shards runs them apart from its other cases, and RunTestUnderXvfb fails a case that starts a desktop child
# among the other cases (a case whose name does not say that it runs on a desktop).
set(MQ_DESKTOP_TEST_FILTER "*Desktop*:*Xvfb*")

# mq_test_shards(<label> <shards> <sanitizer shards> [DESKTOP <desktop shards> <sanitizer desktop shards>])
# A long test program runs as that many ctests side by side (in the normal build, or under the sanitizers), each
# taking every n-th case by GoogleTest's sharding, so that no ctest takes minutes and one program does not hold up the
# end of a test run. With DESKTOP its desktop cases run in shards of their own (tests.<label>.desktop...), labelled
# "desktop" too, and the other shards take the rest: the two filters are each other's complement, so a case added
# anywhere runs in exactly one ctest. Call it before the program's mq_test_suite.
function(mq_test_shards label shards sanitizerShards)
  cmake_parse_arguments(ARG "" "" "DESKTOP" ${ARGN})
  if(MQ_SANITIZE)
    set(shards ${sanitizerShards})
  endif()
  set(MQ_TEST_SHARDS_${label} ${shards} PARENT_SCOPE)
  if(ARG_DESKTOP)
    list(GET ARG_DESKTOP 0 desktopShards)
    if(MQ_SANITIZE)
      list(GET ARG_DESKTOP 1 desktopShards)
    endif()
    set(MQ_TEST_DESKTOP_SHARDS_${label} ${desktopShards} PARENT_SCOPE)
  endif()
endfunction()

# The timeout of every test program's ctests: a hang guard with room for a machine three times overloaded, as no
# ctest takes more than about a minute (two under the sanitizers) on a quiet one.
if(MQ_SANITIZE)
  set(MQ_TEST_TIMEOUT 600)
else()
  set(MQ_TEST_TIMEOUT 300)
endif()

# mq_add_test_shards(<name> <target> <shards> <labels> <environment> [<gtest filter>])
# The ctest <name> running the program, or <shards> ctests <name>.shard<i>of<n> each running every n-th case.
function(mq_add_test_shards name target shards labels environment)
  set(command ${target} --gtest_brief=1)
  if(ARGC GREATER 5)
    list(APPEND command "--gtest_filter=${ARGV5}")
  endif()
  if(shards LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}" TIMEOUT ${MQ_TEST_TIMEOUT})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test ${name}.shard${index}of${shards})
    add_test(NAME ${test} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT ${MQ_TEST_TIMEOUT} ENVIRONMENT
                         "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# mq_test_suite(<label> <folder> DEPS <libs...>)
# One GoogleTest program (test_<label>) from a tests/ sub-folder, registered with ctest under its label.
function(mq_test_suite label folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" label "${label}")
  set(target test_${label})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} mq_test_support GTest::gtest GTest::gmock)
  # Test code runs for moments: it compiles a third faster at -O1, and under the sanitizers a third faster again at
  # -O0 (the code under test keeps its own flags). Fixtures in anonymous namespaces are right in a test file, which a
  # unity batch includes like a header.
  if(MQ_SANITIZE)
    set(test_optimization -O0)
  else()
    set(test_optimization -O1)
  endif()
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${test_optimization}>
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # Tests find fixtures beside their sources through __FILE__, which a compiler cache with a base folder makes
  # relative to the build folder: they run from there. The whole program is one test: a process per case would
  # spend far longer loading the desktop and media libraries than running the cases. One case runs with
  # `tests/test_<folder> --gtest_filter=<Suite.Case>`; --gtest_brief keeps the output to the failures. A sharded
  # program is the ctests tests.<label>.shard<i>of<n>, which `ctest -R tests.<label>` runs together.
  set(shards 1)
  if(DEFINED MQ_TEST_SHARDS_${label})
    set(shards ${MQ_TEST_SHARDS_${label}})
  endif()
  if(NOT DEFINED MQ_TEST_DESKTOP_SHARDS_${label})
    mq_add_test_shards(tests.${label} ${target} ${shards} ${label} "MOONQUILL_HEADLESS=1")
    return()
  endif()
  mq_add_test_shards(tests.${label} ${target} ${shards} ${label} "MOONQUILL_HEADLESS=1;MQ_TEST_ENTRY=headless"
                     "-${MQ_DESKTOP_TEST_FILTER}")
  mq_add_test_shards(tests.${label}.desktop ${target} ${MQ_TEST_DESKTOP_SHARDS_${label}} "${label};desktop"
                     "MOONQUILL_HEADLESS=1;MQ_TEST_ENTRY=desktop" "${MQ_DESKTOP_TEST_FILTER}")
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt (tools/, programs/).
function(mq_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
