# Walkthroughs of levels 26 to 30 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
#
# The hidden level needs both secret steps in the fresh game's unlock record, and level 29 must
# leave the second one saved. The shared runner writes no secret steps and does not look at them,
# so these walkthroughs run a copy of it made at configure time: the starting record takes
# SECRET1 / SECRET2, and EXPECT_UNLOCK2 checks the saved second step afterwards.
set(_rr_lv26_runner ${CMAKE_BINARY_DIR}/test-output/run-level-secrets.cmake)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/run-level.cmake _rr_lv26_src)
string(REPLACE "\\\"unlock1\\\":false,\\\"unlock2\\\":false" "\\\"unlock1\\\":\${SECRET1},\\\"unlock2\\\":\${SECRET2}"
       _rr_lv26_src "${_rr_lv26_src}")
string(REPLACE "\${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels" _rr_lv26_src "${_rr_lv26_src}")
file(WRITE ${_rr_lv26_runner}.in
"# Made from tests/scripts/levels/run-level.cmake by tests/levels_walkthrough_26_30.cmake.
if(NOT DEFINED SECRET1)
  set(SECRET1 false)
endif()
if(NOT DEFINED SECRET2)
  set(SECRET2 false)
endif()
${_rr_lv26_src}
if(DEFINED EXPECT_UNLOCK2)
  string(JSON saved2 GET \"\${set}\" unlock2)
  if((saved2 AND NOT EXPECT_UNLOCK2) OR (EXPECT_UNLOCK2 AND NOT saved2))
    message(FATAL_ERROR \"Set.json has unlock2 \${saved2}, expected \${EXPECT_UNLOCK2}:\\n\${set}\")
  endif()
endif()
")
configure_file(${_rr_lv26_runner}.in ${_rr_lv26_runner} COPYONLY)

# rr_level_walkthrough_26(NAME LEVEL pass|fail OPEN M [SECRETS] [UNLOCK2 true|false])
function(rr_level_walkthrough_26 name level outcome)
  cmake_parse_arguments(A "SECRETS" "OPEN;UNLOCK2" "" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/test-output/levels/${name})
  set(defs -DEXE=$<TARGET_FILE:remote-riddles>
           -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/${name}.txt
           -DOUT=${out} -DLEVEL=${level} -DOUTCOME=${outcome} -DOPEN=${A_OPEN})
  if(A_SECRETS)
    list(APPEND defs -DSECRET1=true -DSECRET2=true)
  endif()
  if(DEFINED A_UNLOCK2)
    list(APPEND defs -DEXPECT_UNLOCK2=${A_UNLOCK2})
  endif()
  add_test(NAME walkthrough.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${_rr_lv26_runner})
  set_tests_properties(walkthrough.${name} PROPERTIES
    LABELS walkthrough TIMEOUT 180
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
endfunction()

rr_level_walkthrough(level26 26 pass OPEN 26)
rr_level_walkthrough(level26_brother 26 fail OPEN 26)
rr_level_walkthrough(level27 27 pass OPEN 27)
rr_level_walkthrough(level27_china_vase 27 fail OPEN 27)
rr_level_walkthrough(level27_father 27 fail OPEN 27)
rr_level_walkthrough(level28 28 pass OPEN 28)
rr_level_walkthrough(level28_mother 28 fail OPEN 28)
rr_level_walkthrough(level28_bomb 28 fail OPEN 28)
rr_level_walkthrough(level28_open_door 28 fail OPEN 28)
rr_level_walkthrough_26(level29 29 pass OPEN 29 UNLOCK2 true)
rr_level_walkthrough_26(level29_door 29 pass OPEN 29 UNLOCK2 true)
rr_level_walkthrough_26(level30 30 pass OPEN 30 SECRETS)
rr_level_walkthrough_26(level30_mother 30 fail OPEN 30 SECRETS)
rr_level_walkthrough_26(level30_father 30 fail OPEN 30 SECRETS)
