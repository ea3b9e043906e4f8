# One theme: MIDI with a pre-roll -> fluidsynth -> WAV -> sox: cut the loop after the pre-roll,
# normalise, encode as OGG. Run with cmake -P and the variables PYTHON FLUIDSYNTH SOX SOUNDFONT
# SCRIPT THEME OUT WORK (the folder for the MIDI file and the render).
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir} ${WORK})
set(mid ${WORK}/${THEME}.mid)
set(wav ${WORK}/${THEME}.render.wav)
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${THEME} ${mid} 4 OUTPUT_VARIABLE lengths RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "music.py ${THEME} failed")
endif()
separate_arguments(lengths)
list(GET lengths 0 loop)
list(GET lengths 1 preroll)
execute_process(COMMAND ${FLUIDSYNTH} -ni -q -g 0.6 -r 44100 -T wav -F ${wav} ${SOUNDFONT} ${mid} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fluidsynth could not render ${mid}")
endif()
execute_process(COMMAND ${SOX} ${wav} -C 3 ${OUT} trim ${preroll} ${loop} gain -n -4 RESULT_VARIABLE rc)
file(REMOVE ${wav})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sox could not cut and encode ${THEME}")
endif()
