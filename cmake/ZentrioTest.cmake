# zentrio_test(<name> SOURCES ... [LIBS ...] [GL] [OWN_MAIN] [TIMEOUT s])
# One test program = one ctest entry. GL marks tests that need a display or a GL context: they
# run under xvfb-run and are left out of the sanitizer run. OWN_MAIN: the sources bring main().
find_package(GTest REQUIRED)

function(zentrio_test name)
    cmake_parse_arguments(T "GL;OWN_MAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
    if(NOT T_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_compile_options(${name} PRIVATE ${ZENTRIO_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        ZENTRIO_TESTDATA="${ZENTRIO_TESTDATA}"
        ZENTRIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        ZENTRIO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_GL)
        set_tests_properties(${name} PROPERTIES LABELS gl)
    endif()
endfunction()

# zentrio_test_folder(<prefix> LIBS ...): every test_*.cpp in the calling folder becomes the test
# program <prefix>_<name>. Files named test_gl_*.cpp need a display or a GL context (label gl).
# Files named test_qt_*.cpp bring their own main() (a QApplication on the offscreen platform).
# QT_MAIN: every test of the folder runs under the Qt test main of tests/app (a QApplication, offscreen
# without a display, message boxes recorded).
function(zentrio_test_folder prefix)
    cmake_parse_arguments(F "QT_MAIN" "" "LIBS;EXTRA_SOURCES" ${ARGN})
    if(F_QT_MAIN)
        list(APPEND F_EXTRA_SOURCES ${PROJECT_SOURCE_DIR}/tests/app/qt_test_main.cpp)
    endif()
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
    foreach(src ${_tests})
        get_filename_component(stem ${src} NAME_WE)
        string(REGEX REPLACE "^test_" "" stem ${stem})
        set(flags)
        if(stem MATCHES "^gl_")
            list(APPEND flags GL)
        endif()
        if(F_QT_MAIN)
            list(APPEND flags OWN_MAIN)
        endif()
        zentrio_test(${prefix}_${stem} SOURCES ${src} ${F_EXTRA_SOURCES} LIBS ${F_LIBS} ${flags})
    endforeach()
endfunction()
