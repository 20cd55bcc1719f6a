# SPDX-License-Identifier: LicenseRef-Orvelina
# One static library per source folder; sources are picked up by glob so that
# a new file needs no edit here.

set(ORV_WARNINGS -Wall -Wextra)

# Sanitizer builds: AddressSanitizer and UndefinedBehaviorSanitizer over the
# program and the tests (scripts/test --sanitize); undefined behaviour stops
# the program, so a test that meets it fails. ORV_FUZZ (clang) adds the
# libFuzzer instrumentation and builds the harnesses of fuzz/ (scripts/fuzz).
option(ORV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORV_FUZZ "Build the libFuzzer harnesses (clang), sanitizers included" OFF)
if(ORV_SANITIZE OR ORV_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ORV_SANITIZE)
  # unixODBC unloads libodbcinst when a connection closes, and the INI cache
  # it keeps then looks leaked: only the unloaded library referred to it
  # (google/sanitizers#89). Loaded with the program, it stays.
  add_link_options(LINKER:--push-state,--no-as-needed,-lodbcinst,--pop-state)
endif()
if(ORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORV_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Unity builds: the sources of a library or a test binary are compiled in
# groups of up to eight, one translation unit a group, so that the Qt,
# GoogleTest and own headers are read and their inline code generated once
# per group instead of once per file. With the precompiled headers below, a
# clean Debug build of every target took 975 CPU seconds, against 2127 file by
# file without them (the same tree, the same machine and load, no ccache).
# Names of a file's anonymous namespace then meet those of the other files of
# its group: a clash stops the build, and, worse, a helper function of two
# files may silently be called from the other one (its own then shows as
# unused, -Wunused-function). So the groups are chosen (cmake/grupos.txt,
# written by scripts/unity-groups) among files with no such name in common
# (the same alias of the same type may be declared by both); a file not
# listed there, a new one, is compiled alone until the script runs again.
# -DORV_UNITY=OFF compiles every file alone.
option(ORV_UNITY "Compile the sources in groups (unity builds)" ON)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/grupos.txt orv_grupos REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/grupos.txt)
foreach(linea ${orv_grupos})
  string(REPLACE " " ";" partes "${linea}")
  list(GET partes 0 archivo)
  list(GET partes 1 grupo)
  set(ORV_GRUPO_${archivo} ${grupo})
endforeach()
if(ORV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A type of a file's anonymous namespace used by another of its types is
  # reported once the file is included by the group's file.
  list(APPEND ORV_WARNINGS -Wno-subobject-linkage)
endif()

# orv_unity(<target> <sources...>): the target compiled by the groups of
# cmake/grupos.txt.
function(orv_unity target)
  if(NOT ORV_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(src ${ARGN})
    file(RELATIVE_PATH relativo ${PROJECT_SOURCE_DIR} ${src})
    if(DEFINED ORV_GRUPO_${relativo})
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${target}_${ORV_GRUPO_${relativo}})
    endif()
  endforeach()
endfunction()

# Precompiled headers: cmake/precompilados.h, plus the headers given.
# -DORV_PCH=OFF reads them in every translation unit as before.
option(ORV_PCH "Precompile the most included headers" ON)
function(orv_precompilados target)
  if(ORV_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompilados.h ${ARGN})
  endif()
endfunction()

# orv_library(<folder> [PUBLIC libs...] [PRIVATE libs...])
function(orv_library folder)
  cmake_parse_arguments(A "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # A folder's modulo/ holds a module loaded at run time, built apart.
  list(FILTER srcs EXCLUDE REGEX "/modulo/")
  add_library(orv_${folder} STATIC ${srcs})
  target_include_directories(orv_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orv_${folder} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  target_compile_options(orv_${folder} PRIVATE ${ORV_WARNINGS})
  orv_unity(orv_${folder} ${srcs})
  orv_precompilados(orv_${folder})
endfunction()

# orv_test(<folder> libs...): one GoogleTest binary per test folder.
function(orv_test folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  # Where the test's fixtures, the sources and the build folder (pictures of
  # the forms go there) are, set before main() runs
  # (ctest's ENVIRONMENT property cannot carry several values through test
  # discovery).
  set(env_src ${CMAKE_CURRENT_BINARY_DIR}/orv_test_env.cpp)
  file(WRITE ${env_src}.in
"#include <QByteArray>\n\
#include <QtGlobal>\n\
namespace {\n\
struct OrvTestEnv {\n\
    OrvTestEnv()\n\
    {\n\
        if (qEnvironmentVariableIsEmpty(\"ORV_TEST_DATA\"))\n\
            qputenv(\"ORV_TEST_DATA\", \"${CMAKE_CURRENT_SOURCE_DIR}/data\");\n\
        if (qEnvironmentVariableIsEmpty(\"ORV_SOURCE_DIR\"))\n\
            qputenv(\"ORV_SOURCE_DIR\", \"${PROJECT_SOURCE_DIR}\");\n\
        if (qEnvironmentVariableIsEmpty(\"ORV_BUILD_DIR\"))\n\
            qputenv(\"ORV_BUILD_DIR\", \"${PROJECT_BINARY_DIR}\");\n\
    }\n\
} orvTestEnv;\n\
}\n")
  configure_file(${env_src}.in ${env_src} COPYONLY)
  add_executable(test_${folder} ${srcs} ${env_src})
  target_link_libraries(test_${folder} PRIVATE ${ARGN} orv_testsupport)
  target_compile_options(test_${folder} PRIVATE ${ORV_WARNINGS})
  orv_unity(test_${folder} ${srcs})
  orv_precompilados(test_${folder} <gtest/gtest.h>)
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 120)
endfunction()
