# walkthrough.full_game: the whole game in one process, made from the levels' passing
# walkthroughs (tests/scripts/full-game/). While the game is being built it plays the levels that
# have a passing walkthrough, from level 1 up to the first one without.
set(_rr_full_last 0)
foreach(n RANGE 1 30)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/level${n}.txt)
    break()
  endif()
  set(_rr_full_last ${n})
endforeach()
if(_rr_full_last GREATER 0)
  add_test(NAME walkthrough.full_game
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:remote-riddles>
                   -DLEVELS=${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels -DLAST=${_rr_full_last}
                   -DOUT=${CMAKE_BINARY_DIR}/test-output/full-game
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/full-game/run.cmake)
  set_tests_properties(walkthrough.full_game PROPERTIES
    LABELS walkthrough TIMEOUT 900
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
endif()
