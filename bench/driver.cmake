# The search driver: level 7 searched through the worker thread, drawing on the real board.
if(TARGET bricktowers_search AND TARGET bricktowers_board)
    add_executable(driver_bench driver_bench.cpp)
    target_link_libraries(driver_bench PRIVATE bricktowers_search bricktowers_board
                                               benchmark::benchmark)
endif()
