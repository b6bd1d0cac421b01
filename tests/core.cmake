add_executable(core_tests
    core/levels_test.cpp
)
target_link_libraries(core_tests PRIVATE bricktowers_core GTest::gtest_main)
gtest_discover_tests(core_tests)
