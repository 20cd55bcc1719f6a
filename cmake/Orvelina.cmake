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

# Precompiled Qt headers. Off by default: with GCC the precompiled header
# comes to over 130 MB, and loading it in every translation unit made a clean
# build four times slower (measured: 52 s without, 3 min 20 s with, 8 cores).
option(ORV_USE_PCH "Precompile the Qt headers" OFF)

set(ORV_PCH_HEADERS
  <QtCore/QString>
  <QtCore/QStringList>
  <QtCore/QList>
  <QtCore/QHash>
  <QtCore/QMap>
  <QtCore/QVariant>
  <QtCore/QDateTime>
  <QtCore/QDir>
  <QtCore/QFile>
  <QtCore/QFileInfo>
  <QtCore/QObject>
  <QtWidgets/QWidget>
  <memory>
  <vector>
  <functional>
)

# orv_library(<folder> [PUBLIC libs...] [PRIVATE libs...])
function(orv_library folder)
  cmake_parse_arguments(A "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(orv_${folder} STATIC ${srcs})
  target_include_directories(orv_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orv_${folder} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  target_compile_options(orv_${folder} PRIVATE ${ORV_WARNINGS})
  if(ORV_USE_PCH)
    target_precompile_headers(orv_${folder} PRIVATE ${ORV_PCH_HEADERS})
  endif()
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
  if(ORV_USE_PCH)
    target_precompile_headers(test_${folder} PRIVATE ${ORV_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 120)
endfunction()
