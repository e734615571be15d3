# The menu walkthrough: the real executable, headless, from start-up through the title screen and
# the level grid into level 1 (tests/scripts/menu-walkthrough.txt). Screenshots of each step are
# left in test-output/menu_walkthrough/shots for a look.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
add_test(NAME walkthrough.menu
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:remote-riddles>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/scripts/menu-walkthrough.txt
                 -DOUT=${CMAKE_BINARY_DIR}/test-output/menu_walkthrough
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/menu-walkthrough-run.cmake)
set_tests_properties(walkthrough.menu PROPERTIES
  LABELS walkthrough TIMEOUT 180
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")

# The same menus and popups by keys only (tests/scripts/keys-menus.txt).
add_test(NAME walkthrough.keys.menus
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:remote-riddles>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/scripts/keys-menus.txt
                 -DOUT=${CMAKE_BINARY_DIR}/test-output/keys_menus -DSHOTS=01_intro,02_grid,03_menu,04_hint
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/menu-walkthrough-run.cmake)
set_tests_properties(walkthrough.keys.menus PROPERTIES
  LABELS walkthrough TIMEOUT 180
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
