# Makes the sounds from their sources under assets/sound into the build tree (assets/sound):
# effects.py synthesises the effects as WAV; music.py writes each theme as MIDI, fluidsynth renders it
# with the General MIDI soundfont and sox cuts one seamless loop out of it and encodes it as OGG.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(FLUIDSYNTH fluidsynth REQUIRED)
find_program(SOX sox REQUIRED)
# A file on the build machine, also when the build is for another (the browser build).
find_file(GM_SOUNDFONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

set(SOUND_SRC ${CMAKE_SOURCE_DIR}/assets/sound)
set(SOUND_OUT ${CMAKE_BINARY_DIR}/assets/sound)
set(SOUND_WORK ${CMAKE_BINARY_DIR}/sound-work)  # MIDI files, renders and stamps: never installed
set(EFFECTS_STAMP ${SOUND_WORK}/effects.stamp)
add_custom_command(OUTPUT ${EFFECTS_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${SOUND_SRC}/effects.py ${SOUND_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_WORK}
  COMMAND ${CMAKE_COMMAND} -E touch ${EFFECTS_STAMP}
  DEPENDS ${SOUND_SRC}/effects.py
  COMMENT "Synthesising the sound effects"
  VERBATIM)

# OGG Vorbis quality of the themes (sox -C): the browser build, whose data is downloaded, takes less.
if(NOT DEFINED BUBBLE_MUSIC_QUALITY)
  set(BUBBLE_MUSIC_QUALITY 3)
endif()
set(MUSIC_OGGS)
foreach(theme menu battle)
  set(ogg ${SOUND_OUT}/${theme}.ogg)
  add_custom_command(OUTPUT ${ogg}
    COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DFLUIDSYNTH=${FLUIDSYNTH} -DSOX=${SOX}
            -DSOUNDFONT=${GM_SOUNDFONT} -DSCRIPT=${SOUND_SRC}/music.py -DTHEME=${theme} -DOUT=${ogg} -DWORK=${SOUND_WORK}
            -DQUALITY=${BUBBLE_MUSIC_QUALITY}
            -P ${CMAKE_SOURCE_DIR}/cmake/RenderMusic.cmake
    DEPENDS ${SOUND_SRC}/music.py ${CMAKE_SOURCE_DIR}/cmake/RenderMusic.cmake
    COMMENT "Composing and rendering the ${theme} theme"
    VERBATIM)
  list(APPEND MUSIC_OGGS ${ogg})
endforeach()
add_custom_target(sound ALL DEPENDS ${EFFECTS_STAMP} ${MUSIC_OGGS})
