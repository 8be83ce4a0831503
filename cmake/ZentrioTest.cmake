# zentrio_test(<name> SOURCES ... [LIBS ...] [GL] [OWN_MAIN] [QT_MAIN] [TIMEOUT s])
# One test program = one ctest entry. Its time limit (300 s unless TIMEOUT says otherwise) is scaled
# by ZENTRIO_TEST_TIME_SCALE, four in the sanitizer build. GL marks tests that need a display or a GL context: they
# run under xvfb-run and are left out of the sanitizer run. OWN_MAIN: the sources bring main().
# QT_MAIN: the program runs under the Qt test main of tests/app (a QApplication, offscreen without a
# display, message boxes recorded), compiled once for all programs.
find_package(GTest REQUIRED)

# Every test program is one source file, so headers precompiled per program would save nothing.
# Instead one host target compiles them and the programs reuse its header: the gtest and standard
# headers for every test, the Qt headers too for the tests under the Qt test main. The compiler
# takes a precompiled header only from a compilation with the same code model, so each host is
# built as its users are (the plain host is an executable like them, the Qt host links Qt as they do).
set(ZENTRIO_TEST_PCH_HEADERS <gtest/gtest.h> ${ZENTRIO_STD_PCH_HEADERS} <fstream> <set> <sstream>)

set(_test_definitions
    ZENTRIO_TESTDATA="${ZENTRIO_TESTDATA}"
    ZENTRIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZENTRIO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")

file(WRITE ${CMAKE_BINARY_DIR}/zentrio_test_pch_host.cpp "int main() { return 0; }\n")
add_executable(zentrio_test_pch ${CMAKE_BINARY_DIR}/zentrio_test_pch_host.cpp)
target_link_libraries(zentrio_test_pch PRIVATE GTest::gtest Threads::Threads)
target_compile_options(zentrio_test_pch PRIVATE ${ZENTRIO_WARNINGS})
target_compile_definitions(zentrio_test_pch PRIVATE ${_test_definitions})
target_precompile_headers(zentrio_test_pch PRIVATE ${ZENTRIO_TEST_PCH_HEADERS})
set_target_properties(zentrio_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/pch)

# The Qt test main, once for every program that runs under it; it hosts the Qt tests' header.
if(TARGET protein_app)
    add_library(zentrio_qt_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/app/qt_test_main.cpp)
    target_link_libraries(zentrio_qt_test_main PUBLIC protein_app GTest::gtest Threads::Threads)
    target_compile_options(zentrio_qt_test_main PRIVATE ${ZENTRIO_WARNINGS})
    target_compile_definitions(zentrio_qt_test_main PRIVATE ${_test_definitions})
    target_precompile_headers(zentrio_qt_test_main PRIVATE ${ZENTRIO_TEST_PCH_HEADERS} ${ZENTRIO_QT_PCH_HEADERS})
endif()

# Aggregates: every test program that needs no display, and those that do (the sanitizer build
# builds only the first).
add_custom_target(zentrio_tests_nogl)
add_custom_target(zentrio_tests_gl)

function(zentrio_test name)
    cmake_parse_arguments(T "GL;OWN_MAIN;QT_MAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Threads::Threads)
    if(T_QT_MAIN)
        target_link_libraries(${name} PRIVATE zentrio_qt_test_main)
    elseif(NOT T_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    # Programs that link Qt (directly or through our Qt libraries) are compiled as Qt asks, so they
    # take the Qt host's header; the others the plain one.
    set(_uses_qt ${T_QT_MAIN})
    foreach(lib ${T_LIBS})
        if(lib MATCHES "^(Qt6::|protein_)")
            set(_uses_qt TRUE)
        endif()
    endforeach()
    if(_uses_qt)
        target_precompile_headers(${name} REUSE_FROM zentrio_qt_test_main)
    else()
        target_precompile_headers(${name} REUSE_FROM zentrio_test_pch)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${ZENTRIO_WARNINGS})
    target_compile_definitions(${name} PRIVATE ${_test_definitions})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${ZENTRIO_TEST_TIME_SCALE}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_GL)
        set_tests_properties(${name} PROPERTIES LABELS gl)
        add_dependencies(zentrio_tests_gl ${name})
    else()
        add_dependencies(zentrio_tests_nogl ${name})
        # Tests without the gl label run on Qt's offscreen platform even when the suite runs under a
        # virtual X server, so they never depend on that server being there.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
endfunction()

# zentrio_test_folder(<prefix> LIBS ...): every test_*.cpp in the calling folder becomes the test
# program <prefix>_<name>. Files named test_gl_*.cpp need a display or a GL context (label gl).
# QT_MAIN: every test of the folder runs under the Qt test main.
function(zentrio_test_folder prefix)
    cmake_parse_arguments(F "QT_MAIN" "" "LIBS;EXTRA_SOURCES" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
    foreach(src ${_tests})
        get_filename_component(stem ${src} NAME_WE)
        string(REGEX REPLACE "^test_" "" stem ${stem})
        set(flags)
        if(stem MATCHES "^gl_")
            list(APPEND flags GL)
        endif()
        if(F_QT_MAIN)
            list(APPEND flags QT_MAIN)
        endif()
        zentrio_test(${prefix}_${stem} SOURCES ${src} ${F_EXTRA_SOURCES} LIBS ${F_LIBS} ${flags})
    endforeach()
endfunction()
