# Everything we draw at a device pixel ratio above 1, on the off-screen platform. The ratio is
# the screen's: each run sets it before the application starts.
if(TARGET bricktowers_window)
    add_executable(hidpi_test hidpi/hidpi_test.cpp hidpi/scale_compare.h hidpi/board_reference.h)
    target_include_directories(hidpi_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(hidpi_test PRIVATE bricktowers_window Qt6::Test)
    add_test(NAME hidpi_test COMMAND hidpi_test)
    set_tests_properties(hidpi_test PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
endif()

# Fractional ratios: drawn at the next whole scale and averaged onto the screen's pixels.
if(TARGET bricktowers_window)
    add_executable(fractional_test hidpi/fractional_test.cpp hidpi/scale_compare.h)
    target_include_directories(fractional_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(fractional_test PRIVATE bricktowers_window Qt6::Test)
    foreach(ratio 1.25 1.5 1.75)
        add_test(NAME fractional_test_${ratio} COMMAND fractional_test)
        set_tests_properties(fractional_test_${ratio} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio}")
    endforeach()
endif()

# A window moved between two screens of ratio 1 and 2 while the program runs.
if(TARGET bricktowers_window)
    add_executable(screen_change_test hidpi/screen_change_test.cpp hidpi/board_reference.h)
    target_include_directories(screen_change_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(screen_change_test PRIVATE bricktowers_window Qt6::Test)
    add_test(NAME screen_change_test COMMAND screen_change_test)
    set_tests_properties(screen_change_test PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/hidpi/two_screens.json")
endif()

# Mouse positions between logical pixels, at ratios 1, 1.5 and 2.
if(TARGET bricktowers_window)
    add_executable(mouse_hits_test hidpi/mouse_hits_test.cpp)
    target_include_directories(mouse_hits_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(mouse_hits_test PRIVATE bricktowers_window Qt6::Test)
    foreach(ratio 1 1.5 2)
        add_test(NAME mouse_hits_test_${ratio} COMMAND mouse_hits_test)
        set_tests_properties(mouse_hits_test_${ratio} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio}")
    endforeach()
endif()

# The rating group's items inside the group, at ratios 1, 1.5 and 2.
if(TARGET bricktowers_window)
    add_executable(rating_items_test hidpi/rating_items_test.cpp window/window_rig.h)
    target_include_directories(rating_items_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(rating_items_test PRIVATE bricktowers_window Qt6::Test)
    foreach(ratio 1 1.5 2)
        add_test(NAME rating_items_test_${ratio} COMMAND rating_items_test)
        set_tests_properties(rating_items_test_${ratio} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio}")
    endforeach()
endif()
