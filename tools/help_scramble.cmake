# The help text's scrambler; the help library (ui/help) runs it at build time.
if(BRICKTOWERS_GUI)
    add_executable(help_scramble ${CMAKE_CURRENT_LIST_DIR}/help_scramble.cpp)
    target_link_libraries(help_scramble PRIVATE bricktowers_helptext)
endif()
