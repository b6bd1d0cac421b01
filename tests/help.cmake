if(TARGET bricktowers_helpstore)
    add_executable(help_text_tests
        help/line_scramble_test.cpp
    )
    target_link_libraries(help_text_tests PRIVATE bricktowers_helpstore GTest::gtest_main)
    target_compile_definitions(help_text_tests PRIVATE
        HELP_TEXT_PATH="${PROJECT_SOURCE_DIR}/resources/help/help_text.txt")
    set_target_properties(help_text_tests PROPERTIES AUTOMOC OFF)
    gtest_discover_tests(help_text_tests)

    # The scrambler must stop the build on a line the store cannot hold.
    string(REPEAT "x" 256 overlong_line)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/help_overlong.txt "title\n${overlong_line}\n")
    add_test(NAME help_scramble_rejects_overlong_line
        COMMAND help_scramble ${CMAKE_CURRENT_BINARY_DIR}/help_overlong.txt
                ${CMAKE_CURRENT_BINARY_DIR}/help_overlong_store.cpp)
    set_tests_properties(help_scramble_rejects_overlong_line PROPERTIES WILL_FAIL TRUE)
endif()

if(TARGET bricktowers_help)
    foreach(name help_render help_window)
        add_executable(${name}_tests help/${name}_test.cpp)
        target_link_libraries(${name}_tests PRIVATE bricktowers_help Qt6::Test)
        add_test(NAME ${name}_tests COMMAND ${name}_tests)
        set_tests_properties(${name}_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endforeach()
endif()
