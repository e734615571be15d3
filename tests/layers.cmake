# The layer order of layers.txt holds for the whole tree, and the check names a wrong-way include
# and a relative one.
add_test(NAME layers.order
         COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/scripts/check-layers.cmake)
add_test(NAME layers.wrong_way_include_is_named
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/data/layers-wrong-way
                 -P ${PROJECT_SOURCE_DIR}/scripts/check-layers.cmake)
set_tests_properties(layers.wrong_way_include_is_named PROPERTIES
  PASS_REGULAR_EXPRESSION "engine/core/Object.h: includes engine/ui/Button.h: engine/ui is above")
add_test(NAME layers.relative_include_is_named
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/data/layers-relative
                 -P ${PROJECT_SOURCE_DIR}/scripts/check-layers.cmake)
set_tests_properties(layers.relative_include_is_named PROPERTIES
  PASS_REGULAR_EXPRESSION "engine/ui/Button.h: includes \"../core/Math.h\" by a relative path")
