# cmake -DPNGQUANT=... -DIN=art.png -DOUT=web-art.png -P QuantizePng.cmake
# The browser's copy of a built PNG: reduced to a palette of at most 256 colours (with alpha) where that
# keeps it looking the same (pngquant's quality floor); otherwise, or when it would not be smaller, as it is.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(REMOVE ${OUT})
execute_process(COMMAND ${PNGQUANT} --quality=60-90 --speed=3 --strip --skip-if-larger --force --output ${OUT} ${IN}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUT})
  file(COPY_FILE ${IN} ${OUT})
endif()
