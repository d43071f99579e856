# Shared helpers for the project's targets.

# Adds every immediate subfolder of DIR that has a CMakeLists.txt, in
# alphabetical order. Target dependencies resolve lazily, so order is free.
function(zk_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# zk_gcc12_false_positive(<file> <warning>): GCC 12's optimiser reports an
# out-of-bounds access that cannot happen in <file>; silence <warning> there
# only (a release build of the whole tree without any -Wno- flag reports just
# the two files that call this).
function(zk_gcc12_false_positive file warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${file} APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endif()
endfunction()

function(zk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  # The browser build compiles with Clang, whose -Wdouble-promotion also
  # flags every float-to-double initialisation GCC (the reference) accepts;
  # EM_ASM's JavaScript names its arguments $0, $1, ...; its libc++ 14 has
  # coroutines only under std::experimental.
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-double-promotion
      -Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
  endif()
  if(ZK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zk_library(NAME <target> [DIR <dir>] [SOURCES <files...>] [EXCLUDE <files...>] DEPS <targets...>)
# A static library made of every .cpp below DIR (default: the current folder),
# or of the SOURCES given, less the EXCLUDE files (names relative to DIR).
# Headers are included as "engine/core/GameObject.h" style paths from the root.
function(zk_library)
  cmake_parse_arguments(ARG "" "NAME;DIR" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # Each X.cpp brings its X.h: headers are part of their library, which is
  # what scripts/check_includes.py reads to tell who owns a header.
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE sources)
    foreach(src ${sources})
      string(REGEX REPLACE "\\.cpp$" ".h" header ${src})
      if(EXISTS ${header})
        list(APPEND sources ${header})
      endif()
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  endif()
  foreach(ex ${ARG_EXCLUDE})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${ex})
    list(REMOVE_ITEM sources ${ARG_DIR}/${ex} ${ARG_DIR}/${header})
  endforeach()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zk_warnings(${ARG_NAME})
endfunction()

# zk_test(NAME <target> DEPS <targets...>): a GoogleTest executable made of every
# .cpp in the current folder, registered with CTest.
function(zk_test)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${ARG_NAME} PRIVATE
    ZK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  zk_warnings(${ARG_NAME})
  include(GoogleTest)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZK_SOURCE_DIR=${PROJECT_SOURCE_DIR};ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# zk_bench(NAME <target> DEPS <targets...>): a Google Benchmark executable.
function(zk_bench)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${ARG_NAME} PRIVATE ZK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  zk_warnings(${ARG_NAME})
endfunction()
