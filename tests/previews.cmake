# The grid's previews (tools/previews/make-previews.py): the composer's rules on small fixtures,
# and that each committed preview is what its level's scene makes today, so a scene redrawn
# without its preview made again fails here rather than on the level grid.
find_program(RR_PYTHON3 NAMES python3)
if(RR_PYTHON3)
  add_test(NAME previews.compose COMMAND ${RR_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/tools/previews_test.py ${PROJECT_SOURCE_DIR})
  add_test(NAME previews.current
           COMMAND ${RR_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/previews/make-previews.py --check --build ${CMAKE_BINARY_DIR})
  set_tests_properties(previews.current PROPERTIES TIMEOUT 600)
endif()
