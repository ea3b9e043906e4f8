# The browser build's sounds (cmake -P): the effects from IN re-encoded as IMA ADPCM WAV (a quarter of the
# bytes; SDL reads it as it reads any WAV), the themes copied as they are, into OUT.
#   cmake -DSOX=... -DIN=folder -DOUT=folder -P web/WebSounds.cmake
file(MAKE_DIRECTORY ${OUT})
file(GLOB effects ${IN}/*.wav)
if(NOT effects)
  message(FATAL_ERROR "no sound effects in ${IN}")
endif()
foreach(wav ${effects})
  get_filename_component(name ${wav} NAME)
  execute_process(COMMAND ${SOX} ${wav} -e ima-adpcm ${OUT}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "sox could not re-encode ${wav}")
  endif()
endforeach()
file(GLOB themes ${IN}/*.ogg)
file(COPY ${themes} DESTINATION ${OUT})
