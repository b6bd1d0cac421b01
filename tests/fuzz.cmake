add_library(bricktowers_loadcheck STATIC fuzz/load_check.cpp)
target_link_libraries(bricktowers_loadcheck PUBLIC bricktowers_io)

add_executable(fuzz_corpus_tests fuzz/corpus_test.cpp)
target_link_libraries(fuzz_corpus_tests PRIVATE bricktowers_loadcheck GTest::gtest_main)
target_compile_definitions(fuzz_corpus_tests PRIVATE
    FUZZ_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus"
    SAVED_GAMES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
gtest_discover_tests(fuzz_corpus_tests)
