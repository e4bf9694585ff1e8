# The build's mend of JUCE's VST3 wrapper, run on copies of the installed client module that look
# like the faulty wrapper, like one that removes one registration, and like neither:
#   cmake -DJUCE_CLIENT=<juce_audio_plugin_client folder> -DWORK=<empty folder> -P RunLoopMendTest.cmake
# With CLIENT and OUT set instead, mends the one client module and prints what it did.

cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Vst3RunLoopMend.cmake")

if(DEFINED CLIENT)
    brenvo_mend_vst3_run_loop_removal("${CLIENT}" "${OUT}" copy)
    message("result: [${copy}]")
    return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(READ "${JUCE_CLIENT}/VST3/juce_VST3_Wrapper.cpp" installed)
set(faulty "hostRunLoops.erase (runLoop);")
string(FIND "${installed}" "${faulty}" at)
if(at EQUAL -1)
    # A JUCE without the fault: the cases are made from it all the same.
    string(REPLACE "hostRunLoops.erase (hostRunLoops.find (runLoop));" "${faulty}" installed "${installed}")
endif()

set(failures 0)

# Mends the client module made from `text` and compares what it says with `expected`, a regular
# expression. The wrapper's code lies in its own file, which the unity source includes, or with a
# fourth argument `in-unity`, in the unity source itself.
function(check name text expected)
    set(client "${WORK}/${name}/juce_audio_plugin_client")
    if(ARGV3 STREQUAL "in-unity")
        file(WRITE "${client}/juce_audio_plugin_client_VST3.cpp" "${text}")
    else()
        if(text STREQUAL "installed")
            # The installed file itself, byte for byte.
            file(COPY "${JUCE_CLIENT}/VST3/juce_VST3_Wrapper.cpp" DESTINATION "${client}/VST3")
        else()
            file(WRITE "${client}/VST3/juce_VST3_Wrapper.cpp" "${text}")
        endif()
        file(WRITE "${client}/juce_audio_plugin_client_VST3.cpp" "// The format's unity source.\n\n#include \"VST3/juce_VST3_Wrapper.cpp\"\n")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -DCLIENT=${client} -DOUT=${WORK}/${name}/copy
                            -P "${CMAKE_CURRENT_LIST_FILE}"
                    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
    # CMake folds long messages: one space for every run of them.
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    if(NOT out MATCHES "${expected}")
        message("FAILED ${name}: expected ${expected}, got (exit ${code}) ${out}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    else()
        message("ok ${name}")
    endif()
endfunction()

if(at EQUAL -1)
    check(faulty "${installed}" "result: \\[.*/faulty/copy/juce_VST3_Wrapper.cpp\\]")
else()
    check(faulty installed "result: \\[.*/faulty/copy/juce_VST3_Wrapper.cpp\\]")
endif()
# The copy is the original with that one line changed, line ends and all: read back (which drops
# carriage returns) with the change undone it is the original, and it is as much longer as the
# change is.
set(copy "${WORK}/faulty/copy/juce_VST3_Wrapper.cpp")
set(original "${WORK}/faulty/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
if(EXISTS "${copy}")
    file(READ "${copy}" copied)
    file(READ "${original}" text)
    string(REGEX MATCH "{ const auto it = hostRunLoops\\.find \\(runLoop\\)[^}]*erase \\(it\\); }" change "${copied}")
    string(REPLACE "${change}" "${faulty}" restored "${copied}")
    file(SIZE "${copy}" copy_size)
    file(SIZE "${original}" original_size)
    string(LENGTH "${change}" change_length)
    string(LENGTH "${faulty}" faulty_length)
    math(EXPR grown "${copy_size} - ${original_size} - ${change_length} + ${faulty_length}")
    if(change STREQUAL "" OR NOT restored STREQUAL text OR NOT grown EQUAL 0)
        message("FAILED faulty: the copy differs from the original in more than the removal "
                "(change [${change}], ${grown} bytes more)")
        math(EXPR failures "${failures} + 1")
    endif()
endif()

string(REPLACE "${faulty}" "hostRunLoops.erase (hostRunLoops.find (runLoop));" removes_one "${installed}")
check(removes-one "${removes_one}" "result: \\[\\]")

string(REPLACE "${faulty}" "hostRunLoops.clear();" clears "${installed}")
check(clears "${clears}" "does not look as expected.*neither erases")

string(REPLACE "void unregisterHandlerForFrame (IPlugFrame* plugFrame)" "void forgetFrame (IPlugFrame* plugFrame)"
       renamed "${installed}")
check(renamed "${renamed}" "does not look as expected.*has no unregisterHandlerForFrame")

# Where the unity source holds the wrapper's code itself.
check(in-unity "${installed}" "result: \\[.*/in-unity/copy/juce_audio_plugin_client_VST3.cpp\\]" in-unity)
check(in-unity-removes-one "${removes_one}" "result: \\[\\]" in-unity)

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
