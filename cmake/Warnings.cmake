# Warnings are errors in our own code; JUCE's sources are compiled without them.

set(TOLVANE_SANITIZER "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")

if(TOLVANE_SANITIZER)
    add_compile_options(-fsanitize=${TOLVANE_SANITIZER} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${TOLVANE_SANITIZER})
endif()

add_library(brenvo_warnings INTERFACE)
target_compile_options(brenvo_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wno-sign-conversion -Werror)

# The sanitizers' instrumentation makes GCC's flow analysis report uninitialised values in the
# standard library's own templates (std::regex, std::function) that are not there.
if(TOLVANE_SANITIZER)
    target_compile_options(brenvo_warnings INTERFACE -Wno-maybe-uninitialized)
endif()

# Every module and test target of ours calls this.
function(brenvo_target target)
    target_link_libraries(${target} PRIVATE brenvo_warnings)
endfunction()

# A module is every .cpp below its folder, compiled into one static library. Headers are included
# from the BrenvoModules root, e.g. #include "parameters/signals/Signal.h".
function(brenvo_add_module name folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${folder}/*.h")
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${BRENVO_MODULES_ROOT}")
    target_link_libraries(${name} PUBLIC brenvo_juce brenvo_identity ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    brenvo_target(${name})
endfunction()
