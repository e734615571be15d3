# Every level played with keys only, from the grid (or, for level 1, the title) through its result:
# the same solutions as the walkthroughs beside them, reached with Tab, arrows, number keys and
# Return instead of taps and drags. A keys script that taps, drags, presses or releases would not
# show that the level can be played without pointing, so the build refuses one.
set(_rr_keys_scripts ${CMAKE_CURRENT_SOURCE_DIR}/scripts/keys-menus.txt)
foreach(n RANGE 1 30)
  list(APPEND _rr_keys_scripts ${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/keys/level${n}.txt)
endforeach()
foreach(_rr_keys_script ${_rr_keys_scripts})
  file(STRINGS ${_rr_keys_script} _rr_pointer REGEX "^[ \t]*(tap|drag|press|release)[ \t]")
  if(_rr_pointer)
    message(FATAL_ERROR "${_rr_keys_script} points instead of pressing keys: ${_rr_pointer}")
  endif()
endforeach()

rr_level_walkthrough(keys.level1 1 pass SCRIPT keys/level1)
foreach(n RANGE 2 28)
  rr_level_walkthrough(keys.level${n} ${n} pass OPEN ${n} SCRIPT keys/level${n})
endforeach()
rr_level_walkthrough(keys.level29 29 pass OPEN 29 UNLOCK2 true SCRIPT keys/level29)
rr_level_walkthrough(keys.level30 30 pass OPEN 30 SECRETS SCRIPT keys/level30)

# Level 1 with a gamepad (SDL's virtual joystick, plugged in by the script) from the title screen.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/pad/level1.txt _rr_pointer
     REGEX "^[ \t]*(tap|drag|press|release|key)[ \t]")
if(_rr_pointer)
  message(FATAL_ERROR "scripts/levels/pad/level1.txt uses more than the gamepad: ${_rr_pointer}")
endif()
rr_level_walkthrough(pad.level1 1 pass SCRIPT pad/level1)

# Real keys in a real window (Xvfb and xdotool; skipped where they are missing).
add_test(NAME window.keys
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/window-keys.sh $<TARGET_FILE:remote-riddles>
                 ${CMAKE_BINARY_DIR}/test-output/window-keys ${PROJECT_SOURCE_DIR})
set_tests_properties(window.keys PROPERTIES LABELS window SKIP_RETURN_CODE 77 TIMEOUT 120
                     ENVIRONMENT "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
