# The build flags a distribution's hardening checks ask for: checked string and memory
# functions, stack protection, a read-only relocation table bound at start. None changes what
# the game does. The installed programs are also linked as position-independent executables
# (cmake/Install.cmake).
if(NOT BRICKTOWERS_HARDEN)
    return()
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)
if(NOT BRICKTOWERS_SANITIZE AND NOT BRICKTOWERS_FUZZ AND NOT BRICKTOWERS_TSAN)
    # The sanitizers intercept the functions the checked variants replace, so the sanitizer
    # builds leave these out; the checked variants need the optimiser, which Debug leaves off.
    add_compile_options(-fstack-protector-strong)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
