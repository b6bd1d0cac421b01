# Random play on the real main window: event sequences from seeds, the game checked after each.
if(TARGET bricktowers_window)
    add_executable(random_play_test random/random_play_test.cpp)
    target_link_libraries(random_play_test PRIVATE bricktowers_window Qt6::Test)
    add_test(NAME random_play_test COMMAND random_play_test)
    # Thousands of sequences in one test function: ctest's time limit bounds it, not QtTest's
    # five minutes a function, which a sanitizer build on a busy machine may need.
    set_tests_properties(random_play_test PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=900000")
    # The longest test by far: a parallel run starts it first, so that the others run beside it
    # instead of leaving it alone at the end.
    set_tests_properties(random_play_test PROPERTIES COST 10000)
endif()
