# The search driver: level 7 searched through the worker thread, drawing on the real board.
if(TARGET bricktowers_search AND TARGET bricktowers_board)
    add_executable(driver_bench driver_bench.cpp)
    target_link_libraries(driver_bench PRIVATE bricktowers_search bricktowers_board
                                               benchmark::benchmark)
endif()

# Closing during a search and a hint: the pause, then the advisor and the driver with their memory.
if(TARGET bricktowers_search)
    add_executable(close_bench close_bench.cpp)
    target_link_libraries(close_bench PRIVATE bricktowers_search benchmark::benchmark)
endif()
