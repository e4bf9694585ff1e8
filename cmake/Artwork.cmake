# The editor's installed artwork: the SVG icons as they are in resources/artwork/icons, and the 144
# bitmaps (4 resolutions x 2 themes x 18 images) that resources/artwork/artwork.py draws and
# rsvg-convert renders into the build tree. Both are copied into Images/ of the plug-in's data
# folder, next to the factory presets. Included from plugin/CMakeLists.txt.

find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(RSVG_CONVERT rsvg-convert DOC "SVG renderer for the editor's bitmaps (Debian's librsvg2-bin)")
if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (listed in scripts/packages)")
endif()

# The tests read the rendered set too, so these are known in every directory.
set(TOLVANE_ARTWORK_SOURCE "${CMAKE_SOURCE_DIR}/resources/artwork")
set(TOLVANE_ARTWORK_ICONS "${TOLVANE_ARTWORK_SOURCE}/icons" CACHE INTERNAL "The installed SVG icons")
set(TOLVANE_ARTWORK_IMAGES "${CMAKE_BINARY_DIR}/artwork/Images" CACHE INTERNAL "The rendered bitmaps")
set(artwork_work "${CMAKE_BINARY_DIR}/artwork/svg")

execute_process(COMMAND "${Python3_EXECUTABLE}" -B "${TOLVANE_ARTWORK_SOURCE}/artwork.py" --list
                OUTPUT_VARIABLE artwork_list OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE artwork_list_result)
if(NOT artwork_list_result EQUAL 0)
    message(FATAL_ERROR "resources/artwork/artwork.py --list failed")
endif()
string(REPLACE "\n" ";" artwork_list "${artwork_list}")
set(artwork_pngs)
foreach(relative IN LISTS artwork_list)
    list(APPEND artwork_pngs "${TOLVANE_ARTWORK_IMAGES}/${relative}")
endforeach()

file(GLOB artwork_inputs CONFIGURE_DEPENDS "${TOLVANE_ARTWORK_SOURCE}/*.py" "${TOLVANE_ARTWORK_SOURCE}/palettes/*.json")
file(GLOB artwork_icons CONFIGURE_DEPENDS "${TOLVANE_ARTWORK_ICONS}/*.svg")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOLVANE_ARTWORK_SOURCE}/layout.py")

add_custom_command(OUTPUT ${artwork_pngs}
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${TOLVANE_ARTWORK_IMAGES}" "${artwork_work}"
    COMMAND "${Python3_EXECUTABLE}" -B "${TOLVANE_ARTWORK_SOURCE}/artwork.py" --out "${TOLVANE_ARTWORK_IMAGES}"
            --work "${artwork_work}" --rsvg "${RSVG_CONVERT}" --jobs 3
    DEPENDS ${artwork_inputs}
    COMMENT "Rendering the editor's bitmaps"
    VERBATIM)
add_custom_target(tolvane_artwork DEPENDS ${artwork_pngs})
set_property(GLOBAL PROPERTY TOLVANE_ARTWORK_PNGS ${artwork_pngs})

# Pictures of the whole editor in both themes, to look at the artwork in place (build tree only).
add_custom_target(tolvane_artwork_preview
    COMMAND "${Python3_EXECUTABLE}" -B "${TOLVANE_ARTWORK_SOURCE}/preview.py" --images "${TOLVANE_ARTWORK_IMAGES}"
            --out "${CMAKE_BINARY_DIR}/artwork/preview" --rsvg "${RSVG_CONVERT}"
    DEPENDS tolvane_artwork
    COMMENT "Composing previews of the editor into ${CMAKE_BINARY_DIR}/artwork/preview"
    VERBATIM)

# Copies the artwork into the folder `images` after `target` is built: the bitmaps, and the icons in
# its SVG folder. The copy follows every link, and a change of the artwork relinks the target, so
# the copy is never stale. The plug-in and the test programs that read the artwork call it.
set_property(GLOBAL PROPERTY TOLVANE_ARTWORK_ICON_FILES ${artwork_icons})
function(tolvane_copy_artwork target images)
    get_property(pngs GLOBAL PROPERTY TOLVANE_ARTWORK_PNGS)
    get_property(icons GLOBAL PROPERTY TOLVANE_ARTWORK_ICON_FILES)
    add_dependencies(${target} tolvane_artwork)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pngs} ${icons})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${images}"
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${TOLVANE_ARTWORK_IMAGES}" "${images}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${images}/SVG"
        COMMAND "${CMAKE_COMMAND}" -E copy ${icons} "${images}/SVG"
        VERBATIM)
endfunction()

# The data folder is Contents/Resources in the VST3 bundle and Resources beside the stand-alone.
if(TARGET Tolvane_VST3)
    tolvane_copy_artwork(Tolvane_VST3 "$<TARGET_FILE_DIR:Tolvane_VST3>/../Resources/Images")
endif()
if(TARGET Tolvane_Standalone)
    tolvane_copy_artwork(Tolvane_Standalone "$<TARGET_FILE_DIR:Tolvane_Standalone>/Resources/Images")
endif()
