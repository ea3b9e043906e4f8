# The browser build of the program: build/web/site/ holds the page (web/index.html and its start-up
# script), the program (bubble-siege.js, .wasm) and its data (bubble-siege.data: the scenes, templates
# and save template, the built art and sound, the font), a static site that any static host serves.
set(BUBBLE_SITE ${CMAKE_BINARY_DIR}/site)
set(BUBBLE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${BUBBLE_WEB_FONT})
  message(FATAL_ERROR "${BUBBLE_WEB_FONT} is missing: install fonts-dejavu-core (scripts/setup does)")
endif()
find_program(PNGQUANT pngquant REQUIRED)
find_program(PYFTSUBSET pyftsubset REQUIRED)

# The data is downloaded before the game starts, so it is made smaller than the desktop's: the art with
# palettes where that looks the same (web/QuantizePng.cmake), the sound effects as ADPCM (web/WebSounds.cmake),
# the font with the Latin letters and the punctuation and signs the game's texts use.
set(WEB_DATA ${CMAKE_BINARY_DIR}/web-data)
set(WEB_DATA_FILES)
foreach(png ${ART_PNGS})
  file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR}/assets ${png})
  set(out ${WEB_DATA}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DPNGQUANT=${PNGQUANT} -DIN=${png} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/web/QuantizePng.cmake
    DEPENDS ${png} ${CMAKE_SOURCE_DIR}/web/QuantizePng.cmake
    COMMENT "Web art: ${rel}"
    VERBATIM)
  list(APPEND WEB_DATA_FILES ${out})
endforeach()
set(WEB_SOUND_STAMP ${WEB_DATA}/sound.stamp)
add_custom_command(OUTPUT ${WEB_SOUND_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOX=${SOX} -DIN=${SOUND_OUT} -DOUT=${WEB_DATA}/sound -P ${CMAKE_SOURCE_DIR}/web/WebSounds.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_SOUND_STAMP}
  DEPENDS ${EFFECTS_STAMP} ${MUSIC_OGGS} ${CMAKE_SOURCE_DIR}/web/WebSounds.cmake
  COMMENT "Web sound: the effects as ADPCM"
  VERBATIM)
list(APPEND WEB_DATA_FILES ${WEB_SOUND_STAMP})
set(WEB_FONT ${WEB_DATA}/font/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_DATA}/font
  COMMAND ${PYFTSUBSET} ${BUBBLE_WEB_FONT} --output-file=${WEB_FONT} --layout-features=* --no-hinting
          --unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+2605,U+2713
  DEPENDS ${BUBBLE_WEB_FONT}
  COMMENT "Web font: DejaVu Sans Bold, the letters the game uses"
  VERBATIM)
list(APPEND WEB_DATA_FILES ${WEB_FONT})
add_custom_target(web-data DEPENDS ${WEB_DATA_FILES})
add_dependencies(bubble-siege web-data)
file(GLOB_RECURSE WEB_SOURCE_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
set_target_properties(bubble-siege PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BUBBLE_SITE} SUFFIX .js)
target_link_options(bubble-siege PRIVATE
  # The game's loop waits for the browser's next frame (engine/platform/BrowserFrame), suspended by asyncify.
  # Only direct calls lead there (app/main.cpp), so calls through pointers are left as they are:
  # that keeps the program a third smaller and faster.
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]"
  # SDL2 built from source needs these two of emscripten's library functions; the '$' in their names
  # goes through a response file, as CMake would double it on the command line.
  "SHELL:@${CMAKE_SOURCE_DIR}/web/library-funcs.rsp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/bubble-siege"
  "SHELL:--preload-file ${WEB_DATA}/art@/bubble-siege/art"
  "SHELL:--preload-file ${WEB_DATA}/sound@/bubble-siege/sound"
  "SHELL:--preload-file ${WEB_FONT}@${BUBBLE_WEB_FONT}"
  # The art's SVG sources and the sound's scripts stay behind, as in an installed game.
  "SHELL:--exclude-file *.svg" "SHELL:--exclude-file *.py")
set_property(TARGET bubble-siege APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library-funcs.rsp
  ${WEB_DATA_FILES} ${WEB_SOURCE_DATA} ${EFFECTS_STAMP} ${MUSIC_OGGS})

# The page and its script, next to the program.
set(BUBBLE_PAGE_FILES index.html shell.js shell.css credits.html)
foreach(f ${BUBBLE_PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${BUBBLE_SITE}/${f} COPYONLY)
endforeach()

# The program is suspended in BrowserFrame::WaitForNext, and asyncify follows plain calls only: that file
# has no exceptions, so that its call of the page's animation frame is a plain call, not one through a
# JS trampoline that catches exceptions.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/platform/BrowserFrame.cpp PROPERTIES COMPILE_OPTIONS -fno-exceptions)
