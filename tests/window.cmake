# The main window: widget tests on the real window, run off-screen.
if(TARGET bricktowers_window)
    foreach(name main_window_test window_search_test commands_test window_advice_test
                 records_window_test key_play_test accessible_test deal_window_test)
        add_executable(${name} window/${name}.cpp window/window_rig.h)
        target_link_libraries(${name} PRIVATE bricktowers_window Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endforeach()
endif()
