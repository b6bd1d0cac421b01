# The player's records: the settings file, what counts as an own solve, and the notice texts.
if(TARGET bricktowers_records)
    add_executable(record_keeper_test records/record_keeper_test.cpp)
    target_link_libraries(record_keeper_test PRIVATE bricktowers_records bricktowers_shortest Qt6::Test)
    add_test(NAME record_keeper_test COMMAND record_keeper_test)
    set_tests_properties(record_keeper_test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
