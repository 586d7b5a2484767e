# Compiler settings and helpers shared by every target of the Windows tree.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

add_compile_options(-Wall -Wextra)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# Everything static: users need nothing but what Windows itself carries.
add_link_options(-static -static-libgcc -static-libstdc++)
# The same sources give the same programs wherever and whenever they are
# built: no source or build paths inside, and no link time in the headers (a
# time taken from the last commit would stay behind in a tree that does not
# relink when only the commit changed).
add_compile_options(
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)
add_link_options(-Wl,--no-insert-timestamp)
# Every section starts on a page in the file as it does in memory, so the
# loader maps the programs' pictures, meshes and music straight from the file
# and reads a page when it is first touched; with the linker's 512-byte
# alignment it must copy the whole image, 23 MB of resources, before the
# program's first instruction.
add_link_options(-Wl,--file-alignment,4096)
option(QM_STRIP "Strip the symbols from what is linked (release packages)" OFF)
if(QM_STRIP)
  add_link_options(-s)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/IncludeViews.cmake)

# Windows programs run under Wine; tests use this as their emulator.
set(QM_WINE_RUN "${CMAKE_SOURCE_DIR}/scripts/wine-run")
set(QM_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QM_WINE_RUN};${QM_WINEPREFIX}")

# GoogleTest for Windows, from Debian's source package.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# qm_add_gtest(NAME SOURCES ... [LIBS ...] [RESOURCES ...] [SETS_UP FIXTURE])
# A GoogleTest executable whose cases ctest runs one by one under Wine, each
# named after its group of tests (QM_TEST_GROUP, the folder below tests/):
# "scene_run.SunScene.DrawsItsSprites". With SETS_UP, its cases make what the
# tests requiring FIXTURE read (and carry FIXTURE as their label).
function(qm_add_gtest name)
  if(NOT QM_TEST_GROUP)
    message(FATAL_ERROR "qm_add_gtest(${name}): only a folder of tests/ makes test programs")
  endif()
  cmake_parse_arguments(arg "" "SETS_UP" "SOURCES;LIBS;RESOURCES" ${ARGN})
  add_executable(${name} ${arg_SOURCES} ${arg_RESOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
  set(fixture)
  if(arg_SETS_UP)
    set(fixture FIXTURES_SETUP ${arg_SETS_UP} LABELS ${arg_SETS_UP})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX ${QM_TEST_GROUP}.
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "QM_SHOTS=${CMAKE_BINARY_DIR}/screenshots" ${fixture})
endfunction()

# Everything of the renderer but its entry point: the program links these, and
# so do tests that drive the renderer's saver object.
set(QM_RENDERER_PARTS
  qm_shell qm_renderer_host qm_config_dialog qm_device qm_settings)

# Everything of Quillmere.scr but its entry point, for the program and its tests.
set(QM_LAUNCHER_PARTS qm_shell qm_launcher qm_config_dialog qm_device qm_settings)
