# The file format needs only the core; the disk layer and the saved games need QtCore.
add_executable(io_format_tests
    io/file_image_test.cpp
    io/puzzle_file_test.cpp
)
target_link_libraries(io_format_tests PRIVATE bricktowers_io GTest::gtest_main)
set_target_properties(io_format_tests PROPERTIES AUTOMOC OFF)
gtest_discover_tests(io_format_tests)

add_executable(io_file_tests io/puzzle_file_io_test.cpp)
target_link_libraries(io_file_tests PRIVATE bricktowers_iofile GTest::gtest_main)
target_compile_definitions(io_file_tests PRIVATE PUZZLE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
set_target_properties(io_file_tests PROPERTIES AUTOMOC OFF)
gtest_discover_tests(io_file_tests)
