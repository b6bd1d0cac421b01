if(TARGET bricktowers)
    add_test(NAME install_layout
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.sh ${CMAKE_BINARY_DIR})
endif()
