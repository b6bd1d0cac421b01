add_executable(core_tests
    core/breadth_first.cpp
    core/cycle_timer_test.cpp
    core/deal_test.cpp
    core/move_list_test.cpp
    core/position_verdict_test.cpp
    core/puzzle_test.cpp
    core/rating_test.cpp
    core/shortest_allocation_test.cpp
    core/shortest_checkpoint_test.cpp
    core/shortest_lines_doc_test.cpp
    core/reference_search.cpp
    core/shortest_parts_test.cpp
    core/shortest_search_test.cpp
    core/solver_test.cpp
)
target_link_libraries(core_tests PRIVATE bricktowers_shortest GTest::gtest_main)
target_compile_definitions(core_tests PRIVATE BRICKTOWERS_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
gtest_discover_tests(core_tests)
