# The real program on a virtual X display, driven by synthetic mouse and key events.
if(TARGET bricktowers)
    add_executable(screen_pixels e2e/screen_pixels.cpp)
    add_test(NAME e2e COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_test.sh
                                   $<TARGET_FILE:bricktowers>)
    set_tests_properties(e2e PROPERTIES TIMEOUT 240)
    # Once more at device pixel ratio 2, every checked pixel a 2 x 2 block.
    add_test(NAME e2e_ratio2 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_test.sh
                                          $<TARGET_FILE:bricktowers> 2)
    set_tests_properties(e2e_ratio2 PROPERTIES TIMEOUT 300)
    # The shortest line, a hint and the stuck warning, judged by the solver tool.
    add_test(NAME e2e_advice COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_advice.sh
                                          $<TARGET_FILE:bricktowers>)
    set_tests_properties(e2e_advice PROPERTIES TIMEOUT 300)
    # Level 1 solved by keys alone; the record read back after a restart.
    add_test(NAME e2e_keys COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_keys.sh
                                        $<TARGET_FILE:bricktowers>)
    set_tests_properties(e2e_keys PROPERTIES TIMEOUT 240)
    # The window read and level 1 played through AT-SPI, as a screen reader does.
    add_test(NAME e2e_a11y COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_a11y.sh
                                        $<TARGET_FILE:bricktowers>)
    set_tests_properties(e2e_a11y PROPERTIES TIMEOUT 150)
    # A deal chosen by number in the deal window, solved by keys with the solver tool's line.
    add_test(NAME e2e_deal COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_deal.sh
                                        $<TARGET_FILE:bricktowers>)
    set_tests_properties(e2e_deal PROPERTIES TIMEOUT 240)
endif()
