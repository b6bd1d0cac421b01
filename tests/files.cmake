# The statistics window and the printed report: widget tests and PDF output, run off-screen.
# The report's tests read their PDFs back with pdftotext and pdftoppm (poppler-utils).
if(TARGET bricktowers_stats)
    add_executable(statistics_dialog_test files/statistics_dialog_test.cpp)
    target_link_libraries(statistics_dialog_test PRIVATE bricktowers_stats Qt6::Test)
    add_test(NAME statistics_dialog_test COMMAND statistics_dialog_test)
    set_tests_properties(statistics_dialog_test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

if(TARGET bricktowers_report)
    add_executable(puzzle_report_test files/puzzle_report_test.cpp)
    target_link_libraries(puzzle_report_test PRIVATE bricktowers_report Qt6::Test)
    add_test(NAME puzzle_report_test COMMAND puzzle_report_test)
    set_tests_properties(puzzle_report_test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
