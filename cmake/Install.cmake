# cmake --install: the program in bin/ and its data folder in share/bubble-siege/, where the program
# looks for it (../share/bubble-siege beside itself), so an installed prefix can be moved.
install(TARGETS bubble-siege RUNTIME DESTINATION bin)
# Scenes, templates and asset records from the source tree; the art as built PNGs, not as SVG sources.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/bubble-siege PATTERN art EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION share/bubble-siege)
