# Walkthroughs of levels 1 to 5: the real executable, headless, on a fresh data folder, from the
# title screen through the grid into the level, then played as a player would (taps and drags).
# Passing scripts end by checking the result popup and opening the next level; run-level.cmake
# then checks both save files. Screenshots of each run are left in
# test-output/levels/<name>/shots.
set(_rr_lv_out ${CMAKE_BINARY_DIR}/test-output/levels)
file(MAKE_DIRECTORY ${_rr_lv_out})

# rr_level_walkthrough(NAME LEVEL pass|fail [OPEN M] [SECRETS] [UNLOCK2 true|false] [SCRIPT FILE])
# SCRIPT: the script below scripts/levels/ without .txt, when it is not NAME.
function(rr_level_walkthrough name level outcome)
  cmake_parse_arguments(A "SECRETS" "OPEN;UNLOCK2;SCRIPT" "" ${ARGN})
  if(NOT DEFINED A_SCRIPT)
    set(A_SCRIPT ${name})
  endif()
  set(defs -DEXE=$<TARGET_FILE:remote-riddles>
           -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/${A_SCRIPT}.txt
           -DOUT=${_rr_lv_out}/${name} -DLEVEL=${level} -DOUTCOME=${outcome})
  if(DEFINED A_OPEN)
    list(APPEND defs -DOPEN=${A_OPEN})
  endif()
  if(A_SECRETS)
    list(APPEND defs -DSECRETS=ON)
  endif()
  if(DEFINED A_UNLOCK2)
    list(APPEND defs -DEXPECT_UNLOCK2=${A_UNLOCK2})
  endif()
  add_test(NAME walkthrough.${name}
           COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/run-level.cmake)
  set_tests_properties(walkthrough.${name} PROPERTIES
    LABELS walkthrough TIMEOUT 180
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
endfunction()

rr_level_walkthrough(level1 1 pass)
rr_level_walkthrough(level1_wrong_moves 1 fail)
rr_level_walkthrough(level2 2 pass OPEN 2)
rr_level_walkthrough(level2_remote_only 2 pass OPEN 2)
rr_level_walkthrough(level3 3 pass OPEN 3)
rr_level_walkthrough(level3_robot 3 fail OPEN 3)
rr_level_walkthrough(level3_no_antenna 3 pass OPEN 3)
rr_level_walkthrough(level4 4 pass OPEN 4)
rr_level_walkthrough(level4_wardrobe 4 fail OPEN 4)
rr_level_walkthrough(level5 5 pass OPEN 5)
rr_level_walkthrough(level5_third_meal 5 fail OPEN 5)
rr_level_walkthrough(level5_droppings 5 fail OPEN 5)
rr_level_walkthrough(level5_mother 5 fail OPEN 5)
