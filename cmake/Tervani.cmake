# The project's two build helpers: one library per folder, one executable
# per test; and the build options of the guard rails.

# Sanitizers and warnings as errors apply to every target of the project
# (Qt and the client libraries are used as installed). A sanitized test runs
# with the options below: any report of undefined behaviour ends it with an
# error, and LeakSanitizer skips the leaks of the third-party libraries listed
# in tests/sanitizer/lsan.supp; it reads no thread-local storage, whose
# scan crashes on the threads of the Firebird client library.
if(TERVANI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(TERVANI_SANITIZER_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0")
endif()
if(TERVANI_WERROR)
  add_compile_options(-Werror)
endif()

# The Qt headers precompiled for a module, by the Qt modules it uses
# directly or through its dependencies.
set(TERVANI_PCH_Core <QObject> <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QSet>
    <QDateTime> <QDir> <QFile> <QFileInfo> <QPointer> <QRegularExpression> <QTextStream>
    <functional> <memory> <vector>)
set(TERVANI_PCH_Sql <QSqlDatabase> <QSqlQuery> <QSqlError> <QSqlRecord> <QSqlField>)
set(TERVANI_PCH_Gui <QColor> <QFont> <QImage> <QPainter> <QTextDocument>)
set(TERVANI_PCH_Widgets <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
    <QComboBox> <QCheckBox> <QTabWidget> <QTableView> <QHeaderView> <QLayout>)
set(TERVANI_PCH_PrintSupport <QPrinter>)
# Which Qt modules another Qt module brings along.
set(TERVANI_QT_IMPLIES_Gui Core)
set(TERVANI_QT_IMPLIES_Sql Core)
set(TERVANI_QT_IMPLIES_Widgets Gui Core)
set(TERVANI_QT_IMPLIES_PrintSupport Widgets Gui Core)
set(TERVANI_QT_IMPLIES_Charts Widgets Gui Core)

# ccache caches a compilation that uses a precompiled header only with this
# sloppiness.
if(TERVANI_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

function(tervani_precompile_qt target)
  set(qt)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^Qt6::(.+)$")
      list(APPEND qt ${CMAKE_MATCH_1} ${TERVANI_QT_IMPLIES_${CMAKE_MATCH_1}})
    elseif(TARGET ${dep})
      get_target_property(inherited ${dep} TERVANI_QT_MODULES)
      if(inherited)
        list(APPEND qt ${inherited})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES qt)
  set_target_properties(${target} PROPERTIES TERVANI_QT_MODULES "${qt}")
  set(headers)
  foreach(module Core Sql Gui Widgets PrintSupport)
    if(module IN_LIST qt)
      list(APPEND headers ${TERVANI_PCH_${module}})
    endif()
  endforeach()
  if(TERVANI_PCH AND headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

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
  tervani_precompile_qt(${M_NAME} ${M_DEPENDS} ${M_PRIVATE_DEPENDS})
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
      TERVANI_BUILD_DIR=${CMAKE_BINARY_DIR} ${TERVANI_SANITIZER_ENVIRONMENT} ${T_ENVIRONMENT})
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
  # Every MariaDB run uses the program's one database name on the test server,
  # so they take turns; ctest orders them, rather than a test waiting for the
  # database inside its own time limit.
  set_tests_properties(${test}_mariadb PROPERTIES RESOURCE_LOCK tervani_mariadb_zuravuza)
endfunction()
