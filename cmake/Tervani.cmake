# The project's two build helpers: one library per folder, one executable
# per test.

# tervani_add_module(NAME <target> SOURCES <files...> [FORMS <ui files...>]
#                    [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>]
#                    [INCLUDE_ROOT <dir>])
#
# A static library of the listed files. Its headers are included as
# "<folder>/<file>.h" relative to INCLUDE_ROOT, by default the layer folder
# above the module (platform/, core/, stock/); a file includes the headers of
# its own folder by their bare name. Forms are compiled by uic; a module with
# forms exports the generated headers too, because its window headers
# include them.
function(tervani_add_module)
  cmake_parse_arguments(M "" "NAME;INCLUDE_ROOT" "SOURCES;FORMS;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT M_INCLUDE_ROOT)
    get_filename_component(M_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  add_library(${M_NAME} STATIC ${M_SOURCES} ${M_FORMS})
  target_include_directories(${M_NAME} PUBLIC ${M_INCLUDE_ROOT})
  if(M_FORMS)
    target_include_directories(${M_NAME} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_autogen/include)
  endif()
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPENDS} PRIVATE ${M_PRIVATE_DEPENDS})
endfunction()

# tervani_add_test(NAME <target> SOURCES <files...> [LIBS <targets...>]
#                  [LABELS <unit|db|server|gui...>] [TIMEOUT <seconds>]
#                  [COMMAND <command...>] [ENVIRONMENT <VAR=value...>])
#
# A QtTest executable registered with CTest under the same name. Tests run
# offscreen under the German locale and find the source and build trees
# through TERVANI_SOURCE_DIR and TERVANI_BUILD_DIR. COMMAND replaces the
# plain call (e.g. a run under a virtual display); the executable is then
# $<TARGET_FILE:NAME>. The timeout is scaled by TERVANI_TEST_TIMEOUT_FACTOR
# (sanitizer builds run slower).
set(TERVANI_TEST_TIMEOUT_FACTOR 1 CACHE STRING "Factor applied to every test's timeout")
function(tervani_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;COMMAND;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test tervani_testsupport ${T_LIBS})
  if(T_COMMAND)
    add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  math(EXPR _timeout "${T_TIMEOUT} * ${TERVANI_TEST_TIMEOUT_FACTOR}")
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(_env QT_QPA_PLATFORM=offscreen LANG=de_DE.UTF-8 TERVANI_SOURCE_DIR=${CMAKE_SOURCE_DIR}
      TERVANI_BUILD_DIR=${CMAKE_BINARY_DIR} ${T_ENVIRONMENT})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${_timeout} LABELS "${T_LABELS}")
endfunction()

# tervani_backend_tests(<test>): a data-module test <test> runs once per kind of
# stock database, each as a CTest test of its own (<test> on the local file,
# <test>_firebird and <test>_mariadb on the test servers), so each process
# makes its databases once.
function(tervani_backend_tests test)
  get_test_property(${test} ENVIRONMENT _env)
  get_test_property(${test} TIMEOUT _timeout)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${_env};TERVANI_BACKEND=LOKAL/U" LABELS db)
  foreach(_b firebird:Firebird-Server mariadb:MYSQL)
    string(REPLACE ":" ";" _teile ${_b})
    list(GET _teile 0 _suffix)
    list(GET _teile 1 _zeile)
    add_test(NAME ${test}_${_suffix} COMMAND ${test})
    set_tests_properties(${test}_${_suffix} PROPERTIES ENVIRONMENT "${_env};TERVANI_BACKEND=${_zeile}"
                         TIMEOUT ${_timeout} LABELS server)
  endforeach()
endfunction()
