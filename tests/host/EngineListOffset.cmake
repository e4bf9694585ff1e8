# Writes to OUTPUT where, counted from the start of the loaded BINARY, the DSP module keeps its
# list of FFT engines, as the binary's symbol table read by NM says: the test of the loaded
# bundle reads the list there (0: the binary has none). On Windows the table's addresses include
# the image base.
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

set(base 0)
string(REGEX MATCH "\n([0-9a-fA-F]+) [A-Za-z] __ImageBase\n" found "${symbols}")
if(found)
    set(base "${CMAKE_MATCH_1}")
endif()

math(EXPR offset "0x${address} - 0x${base}")
file(WRITE "${OUTPUT}" "${offset}\n")
