# Writes to OUTPUT where, counted from the start of the loaded BINARY, the DSP module keeps its
# list of FFT engines, as the binary's symbol table read by NM says: the test of the loaded
# bundle reads the list there (0: the binary has none).
execute_process(COMMAND "${NM}" -C "${BINARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${BINARY}")
endif()
set(symbols "\n${symbols}")

string(REGEX MATCH "\n([0-9a-fA-F]+) [bBdD] juce::vexa::\\(anonymous namespace\\)::engineList\\(\\)::list\n" found
       "${symbols}")
if(NOT found)
    # The test fails on this, not the build.
    file(WRITE "${OUTPUT}" "0\n")
    return()
endif()
set(address "${CMAKE_MATCH_1}")

# A Windows binary's addresses count from its preferred image base, which OBJDUMP reads.
set(base 0)
if(OBJDUMP)
    execute_process(COMMAND "${OBJDUMP}" -p "${BINARY}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)
    string(REGEX MATCH "\nImageBase[ \t]+([0-9a-fA-F]+)" found "${headers}")
    if(NOT result EQUAL 0 OR NOT found)
        message(FATAL_ERROR "no image base found in ${BINARY}")
    endif()
    set(base "${CMAKE_MATCH_1}")
endif()

math(EXPR offset "0x${address} - 0x${base}")
file(WRITE "${OUTPUT}" "${offset}\n")
