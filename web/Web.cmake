# The browser build of the program: build/web/site/ holds the page (web/index.html and its start-up
# script), the program (bubble-siege.js, .wasm) and its data (bubble-siege.data: the scenes, templates
# and save template, the built art and sound, the font), a static site that any static host serves.
set(BUBBLE_SITE ${CMAKE_BINARY_DIR}/site)
set(BUBBLE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${BUBBLE_WEB_FONT})
  message(FATAL_ERROR "${BUBBLE_WEB_FONT} is missing: install fonts-dejavu-core (scripts/setup does)")
endif()
set_target_properties(bubble-siege PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BUBBLE_SITE} SUFFIX .js)
target_link_options(bubble-siege PRIVATE
  # The game's loop waits for the browser's next frame (engine/platform/BrowserFrame), suspended by asyncify.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]"
  # SDL2 built from source needs these two of emscripten's library functions; the '$' in their names
  # goes through a response file, as CMake would double it on the command line.
  "SHELL:@${CMAKE_SOURCE_DIR}/web/library-funcs.rsp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/bubble-siege"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/bubble-siege"
  "SHELL:--preload-file ${BUBBLE_WEB_FONT}@${BUBBLE_WEB_FONT}"
  # The art's SVG sources and the sound's scripts stay behind, as in an installed game.
  "SHELL:--exclude-file *.svg" "SHELL:--exclude-file *.py")
set_property(TARGET bubble-siege APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library-funcs.rsp)

# The page and its script, next to the program.
set(BUBBLE_PAGE_FILES index.html shell.js shell.css credits.html)
foreach(f ${BUBBLE_PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${BUBBLE_SITE}/${f} COPYONLY)
endforeach()
