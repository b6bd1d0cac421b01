# The search driver: its buttons, pause, reset and drawing, against the search run directly.
if(TARGET bricktowers_search)
    add_executable(search_driver_test driver/search_driver_test.cpp)
    target_link_libraries(search_driver_test PRIVATE bricktowers_search Qt6::Test)
    add_test(NAME search_driver_test COMMAND search_driver_test)
    set_tests_properties(search_driver_test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
