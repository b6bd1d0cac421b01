# Board view and moves panel: widget tests, run off-screen.
if(TARGET bricktowers_board)
    foreach(name board_geometry_test board_layers_test board_drag_test board_flight_test
                 moves_panel_test)
        add_executable(${name} board/${name}.cpp)
        target_link_libraries(${name} PRIVATE bricktowers_board Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endforeach()
endif()
