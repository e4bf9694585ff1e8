# JUCE is compiled once, into one static library that the plug-in, the tests and the benchmarks all
# link, so that what is tested is what ships. Its configuration flags are public, so every
# translation unit that includes a JUCE header sees the same settings.

set(JUCE_DIR "" CACHE PATH "Folder of JUCEConfig.cmake (default: the system's JUCE)")
if(JUCE_DIR)
    find_package(JUCE CONFIG REQUIRED PATHS "${JUCE_DIR}" NO_DEFAULT_PATH)
else()
    find_package(JUCE CONFIG REQUIRED)
endif()

if(JUCE_VERSION VERSION_LESS 7.0 OR NOT JUCE_VERSION VERSION_LESS 8.0)
    message(FATAL_ERROR "Tolvane needs JUCE 7, found ${JUCE_VERSION}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/Vst3RunLoopMend.cmake")

find_package(Threads REQUIRED)
if(WIN32)
    # Debian's JUCE leaves out its copies of zlib, libpng and libjpeg, so a Windows build links
    # static builds of them that scripts/windows-deps makes from Debian's sources, with FreeType.
    set(BRENVO_WINDOWS_DEPS "${CMAKE_SOURCE_DIR}/build/windows-deps/prefix" CACHE PATH
        "Prefix of the static Windows builds of libpng, libjpeg and FreeType")
    set(windows_libs)
    foreach(lib freetype png16 jpeg)
        set(file "${BRENVO_WINDOWS_DEPS}/lib/lib${lib}.a")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "${file} is missing: run scripts/windows-deps first")
        endif()
        list(APPEND windows_libs "${file}")
    endforeach()
    find_library(BRENVO_WINDOWS_ZLIB NAMES libz.a z REQUIRED)
    add_library(brenvo_system_libs INTERFACE)
    target_include_directories(brenvo_system_libs SYSTEM INTERFACE
        "${BRENVO_WINDOWS_DEPS}/include" "${BRENVO_WINDOWS_DEPS}/include/freetype2")
    # zlib after FreeType and libpng, which use it.
    target_link_libraries(brenvo_system_libs INTERFACE ${windows_libs} "${BRENVO_WINDOWS_ZLIB}")
elseif(APPLE)
    # An upstream JUCE compiles its own zlib, libpng, libjpeg, FLAC and Ogg code; FreeType is the
    # system's (from a package manager, found through pkg-config).
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(BRENVO_SYSTEM_LIBS REQUIRED IMPORTED_TARGET freetype2)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(BRENVO_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
        flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib freetype2 fontconfig alsa gl libcurl)
endif()

set(BRENVO_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils
    juce_dsp juce_opengl)

add_library(brenvo_juce STATIC)

foreach(module IN LISTS BRENVO_JUCE_MODULES)
    target_link_libraries(brenvo_juce PRIVATE juce::${module})
    target_include_directories(brenvo_juce SYSTEM PUBLIC
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(brenvo_juce PUBLIC
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

target_compile_definitions(brenvo_juce PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

if(WIN32)
    # Windows has its own HTTP client; no FLAC or Ogg libraries are built for it; the fonts are
    # drawn through GDI.
    target_compile_definitions(brenvo_juce PUBLIC
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_DIRECTWRITE=0)
    # libjpeg's headers declare `boolean` only where the Windows headers have not: JUCE includes
    # them inside a namespace of its own, after the Windows headers, so it needs the declaration
    # first.
    target_compile_options(brenvo_juce PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/windows/JpegBoolean.h>")
    target_link_libraries(brenvo_juce PUBLIC brenvo_system_libs Threads::Threads)
elseif(APPLE)
    target_link_libraries(brenvo_juce PUBLIC PkgConfig::BRENVO_SYSTEM_LIBS Threads::Threads)
else()
    target_compile_definitions(brenvo_juce PUBLIC
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
        JUCE_JACK=0
        JUCE_ALSA=1)
    target_link_libraries(brenvo_juce PUBLIC PkgConfig::BRENVO_SYSTEM_LIBS Threads::Threads ${CMAKE_DL_LIBS} rt)
endif()
set_target_properties(brenvo_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
