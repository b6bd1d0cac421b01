# The window's event loop while a deal's fewest moves are proven in the background.
if(TARGET bricktowers_window)
    add_executable(par_stall_bench par_stall_bench.cpp)
    target_link_libraries(par_stall_bench PRIVATE bricktowers_window)
endif()
