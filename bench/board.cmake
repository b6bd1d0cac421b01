# Board drawing: one drag step and one flight step on an off-screen widget.
if(TARGET bricktowers_board)
    add_executable(board_bench board_bench.cpp)
    target_link_libraries(board_bench PRIVATE bricktowers_board benchmark::benchmark)
endif()
