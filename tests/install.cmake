if(TARGET bricktowers)
    add_test(NAME install_layout
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.sh ${CMAKE_BINARY_DIR})
    # The package's test installs from the same build tree; one at a time.
    set_tests_properties(install_layout PROPERTIES RESOURCE_LOCK install_from_build_tree)
endif()
