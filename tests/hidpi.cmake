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

# A window test program run once at each of the given ratios: NAME SOURCES... RATIOS ratio...
function(add_ratio_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "RATIOS")
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE bricktowers_window Qt6::Test)
    foreach(ratio ${arg_RATIOS})
        add_test(NAME ${name}_${ratio} COMMAND ${name})
        set_tests_properties(${name}_${ratio} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio}")
    endforeach()
endfunction()

if(TARGET bricktowers_window)
    # Fractional ratios: drawn at the next whole scale and averaged onto the screen's pixels.
    add_ratio_tests(fractional_test hidpi/fractional_test.cpp hidpi/scale_compare.h
        RATIOS 1.25 1.5 1.75)
    # Mouse positions between logical pixels.
    add_ratio_tests(mouse_hits_test hidpi/mouse_hits_test.cpp RATIOS 1 1.5 2)
    # The rating group's items inside the group.
    add_ratio_tests(rating_items_test hidpi/rating_items_test.cpp window/window_rig.h
        RATIOS 1 1.5 2)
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

