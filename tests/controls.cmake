if(BRICKTOWERS_GUI)
    add_executable(controls_tests
        controls/button_grid_test.cpp
    )
    target_link_libraries(controls_tests PRIVATE bricktowers_controls Qt6::Test)
    add_test(NAME controls_tests COMMAND controls_tests)
    set_tests_properties(controls_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
