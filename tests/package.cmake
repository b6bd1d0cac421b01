# The Debian package, built with CPack and checked by lintian; the sanitizer builds' programs are
# not what a package ships.
if(TARGET bricktowers AND BRICKTOWERS_HARDEN AND NOT BRICKTOWERS_SANITIZE AND NOT BRICKTOWERS_TSAN)
    add_test(NAME debian_package
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/check_package.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(debian_package PROPERTIES TIMEOUT 300 RESOURCE_LOCK install_from_build_tree)
endif()
