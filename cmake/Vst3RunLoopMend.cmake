# The one change that the build makes to JUCE itself.
#
# A Linux host lends each view of a VST3 plug-in the run loop of its thread, and a host with two
# editors open lends them one loop. JUCE's VST3 wrapper keeps one registration of the plug-in's
# descriptors with the first loop it knows, and counts the views on each loop in a multiset. In
# JUCE 7.0.5, removing a view erases the loop from that multiset by value, which takes away every
# view's count: with one of two editors closed, the other's loop is dropped too, and nothing of that
# editor runs again (no message, timer, repaint or pointer event) until another view is attached.
# Later JUCE versions remove only the view's own count.
#
# Where the installed wrapper has the fault, the plug-in compiles a copy of it that removes one
# count instead, and nothing else changes; a JUCE without the fault builds as it is. The code is
# Linux's (and BSD's) alone, so other platforms build the installed wrapper.

# Reads the VST3 wrapper in the plug-in client module folder `client`: the file that the
# format's unity source includes, or the unity source itself where it holds the code. Where it has
# the fault, writes the mended copy into `copy_dir`, sets `result` to the copy's path and
# `<result>_QUOTE_DIR` to the folder in which the copy's relative includes are found; where it has
# not, sets `result` empty. Stops the build, saying why, where the wrapper looks like neither.
function(brenvo_mend_vst3_run_loop_removal client copy_dir result)
    set(unity "${client}/juce_audio_plugin_client_VST3.cpp")
    if(NOT EXISTS "${unity}")
        message(FATAL_ERROR "JUCE's VST3 plug-in client has no ${unity}")
    endif()

    file(READ "${unity}" unity_source)
    string(REGEX MATCHALL "#include[^\n]*" unity_includes "${unity_source}")
    if(unity_includes STREQUAL "#include \"VST3/juce_VST3_Wrapper.cpp\"")
        set(wrapper "${client}/VST3/juce_VST3_Wrapper.cpp")
        set(quote_dir "${client}/VST3")
    else()
        set(wrapper "${unity}")
        set(quote_dir "${client}")
    endif()

    set(unexpected "JUCE's VST3 wrapper (${wrapper}) does not look as expected, so the build cannot tell \
whether it drops every view's run loop when one view is removed: ")
    if(NOT EXISTS "${wrapper}")
        message(FATAL_ERROR "${unexpected}the file is missing")
    endif()

    file(READ "${wrapper}" source)
    string(REGEX MATCH "void unregisterHandlerForFrame \\(IPlugFrame\\* plugFrame\\)[^}]*}" removal "${source}")
    if(removal STREQUAL "")
        message(FATAL_ERROR "${unexpected}it has no unregisterHandlerForFrame (IPlugFrame*)")
    endif()

    set(faulty "hostRunLoops.erase (runLoop);")
    string(FIND "${removal}" "${faulty}" at)
    if(at EQUAL -1)
        if(removal MATCHES "hostRunLoops\\.erase *\\( *hostRunLoops\\.find *\\( *runLoop *\\) *\\)")
            set(${result} "" PARENT_SCOPE)
            return()
        endif()
        message(FATAL_ERROR "${unexpected}its unregisterHandlerForFrame neither erases the run loop by "
                            "value nor erases the one it finds:\n${removal}")
    endif()

    # (Matched without the semicolon, which would split the list of matches.)
    string(REGEX MATCHALL "hostRunLoops\\.erase \\(runLoop\\)" occurrences "${source}")
    list(LENGTH occurrences count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${unexpected}it erases a run loop by value ${count} times, where once was expected")
    endif()

    # Removing a view takes away its own count only; a loop that was never counted is left alone.
    set(mended "{ const auto it = hostRunLoops.find (runLoop); if (it != hostRunLoops.end()) hostRunLoops.erase (it); }")
    string(REPLACE "${faulty}" "${mended}" source "${source}")

    # Reading drops the carriage returns of the file's line ends; the copy keeps the original's,
    # so that it differs from it in that one line alone, which its size confirms.
    file(READ "${wrapper}" head LIMIT 4096 HEX)
    if(head MATCHES "^([0-9a-f][0-9a-f])*0d0a")
        string(REPLACE "\n" "\r\n" source "${source}")
    endif()

    # Written only when it changes, so that configuring again rebuilds nothing.
    get_filename_component(name "${wrapper}" NAME)
    set(copy "${copy_dir}/${name}")
    string(SHA256 wanted "${source}")
    set(present "")
    if(EXISTS "${copy}")
        file(SHA256 "${copy}" present)
    endif()
    if(NOT present STREQUAL wanted)
        file(WRITE "${copy}" "${source}")
    endif()

    file(SIZE "${wrapper}" original_size)
    file(SIZE "${copy}" copy_size)
    string(LENGTH "${faulty}" faulty_length)
    string(LENGTH "${mended}" mended_length)
    math(EXPR expected_size "${original_size} - ${faulty_length} + ${mended_length}")
    if(NOT copy_size EQUAL expected_size)
        message(FATAL_ERROR "The mended copy of JUCE's VST3 wrapper has ${copy_size} bytes where ${expected_size} "
                            "were expected: it differs from ${wrapper} in more than the one change")
    endif()

    set(${result} "${copy}" PARENT_SCOPE)
    set(${result}_QUOTE_DIR "${quote_dir}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE OR NOT CMAKE_SYSTEM_NAME MATCHES "^(Linux|.*BSD)$")
    return()
endif()

get_target_property(juce_modules_root juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(juce_client "${juce_modules_root}/juce_audio_plugin_client")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${juce_client}/juce_audio_plugin_client_VST3.cpp")
if(EXISTS "${juce_client}/VST3/juce_VST3_Wrapper.cpp")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${juce_client}/VST3/juce_VST3_Wrapper.cpp")
endif()

# The copy sits where its own relative includes find nothing, and finds JUCE's files beside the
# original through the quote path.
brenvo_mend_vst3_run_loop_removal("${juce_client}"
    "${CMAKE_BINARY_DIR}/juce-mended/juce_audio_plugin_client/VST3" mended_wrapper)

if(mended_wrapper STREQUAL "")
    message(STATUS "JUCE's VST3 wrapper removes one view's run loop at a time: built as installed")
else()
    set(unity "${juce_client}/juce_audio_plugin_client_VST3.cpp")
    get_target_property(vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(FIND vst3_sources "${unity}" unity_index)
    if(unity_index EQUAL -1)
        message(FATAL_ERROR "The VST3 plug-in target of JUCE does not compile ${unity}, where the build "
                            "puts the mended copy of its wrapper in its place")
    endif()
    list(REMOVE_AT vst3_sources ${unity_index})
    list(INSERT vst3_sources ${unity_index} "${mended_wrapper}")
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${vst3_sources}")
    target_compile_options(juce_audio_plugin_client_VST3 INTERFACE "SHELL:-iquote \"${mended_wrapper_QUOTE_DIR}\"")
    message(STATUS "JUCE's VST3 wrapper drops every view's run loop when one view is removed: the plug-in "
                   "compiles a copy that removes the view's own (${mended_wrapper})")
endif()
