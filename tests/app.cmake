# Runs of the real executable: options, smoke runs, the scripted demo, and the demo in a real
# window under Xvfb (label "window"; skipped when xvfb-run, xauth or xdotool is missing).
set(RR_APP_OUT ${CMAKE_BINARY_DIR}/test-output/app)
set(RR_EXPECT ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run-expect.cmake)
set(RR_HEADLESS_ENV "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)

function(rr_app_test name status)
  cmake_parse_arguments(A "" "OUTPUT;LINES" "ARGS" ${ARGN})
  set(defs -DSTATUS=${status})
  if(DEFINED A_OUTPUT)
    list(APPEND defs "-DOUTPUT=${A_OUTPUT}")
  endif()
  if(DEFINED A_LINES)
    list(APPEND defs -DLINES=${A_LINES})
  endif()
  add_test(NAME app.${name}
           COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run-expect.cmake --
                   $<TARGET_FILE:remote-riddles> ${A_ARGS})
  set_tests_properties(app.${name} PROPERTIES ENVIRONMENT "${RR_HEADLESS_ENV}" LABELS app)
endfunction()

rr_app_test(help 0 OUTPUT "usage: remote-riddles.*--screenshot-dir DIR.*--version" ARGS --help)
rr_app_test(version 0 OUTPUT "^remote-riddles [0-9]+\\.[0-9]+" ARGS --version)
rr_app_test(bad_value 2 OUTPUT "^remote-riddles: option '--screen': expected WIDTHxHEIGHT" LINES 1
            ARGS --screen 12)
rr_app_test(unknown_option 2 OUTPUT "^remote-riddles: unknown option '--fly'" LINES 1 ARGS --headless --fly)
rr_app_test(headless_frames 0
            ARGS --headless --frames 30 --data-dir ${RR_APP_OUT}/smoke-data)
rr_app_test(script_unreadable 2 OUTPUT "^script [^\n]*bad-quote.txt:1: unterminated quoted string" LINES 1
            ARGS --headless --demo --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/bad-quote.txt)
rr_app_test(script_failure 1 OUTPUT "script [^\n]*bad-command.txt:3: tap NoSuchButton: no object named 'NoSuchButton'"
            ARGS --headless --demo --data-dir ${RR_APP_OUT}/bad-data
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/bad-command.txt)
rr_app_test(demo_script 0
            ARGS --headless --demo --data-dir ${RR_APP_OUT}/demo-data --screenshot-dir ${RR_APP_OUT}/demo
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/demo.txt)

# Input the program must refuse at start-up rather than run on: a folder as the script, a data
# folder that is a file, lies under a file or cannot be written.
rr_app_test(script_folder 2 OUTPUT "^script [^\n]*: is a folder, not a script file" LINES 1
            ARGS --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
rr_app_test(data_dir_file 2 OUTPUT "^remote-riddles: the data folder [^\n]* cannot be used: it is not a folder" LINES 1
            ARGS --headless --frames 1 --data-dir ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
rr_app_test(data_dir_under_file 2 OUTPUT "^remote-riddles: the data folder [^\n]* cannot be used: it cannot be created" LINES 1
            ARGS --headless --frames 1 --data-dir ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt/data)
rr_app_test(data_dir_unwritable 2 OUTPUT "^remote-riddles: the data folder /proc cannot be used: cannot write in it" LINES 1
            ARGS --headless --frames 1 --data-dir /proc)

# A player's console stays quiet during play; --verbose brings the traces of play back.
add_test(NAME app.quiet_console
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:remote-riddles>
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels -DOUT=${RR_APP_OUT}/quiet-console
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/quiet-console.cmake)
set_tests_properties(app.quiet_console PROPERTIES ENVIRONMENT "${RR_HEADLESS_ENV}" LABELS app TIMEOUT 300)

# SIGTERM and SIGINT stop a headless run that has no end of its own.
foreach(sig TERM INT)
  if(sig STREQUAL "TERM")
    set(_status 143)
  else()
    set(_status 130)
  endif()
  add_test(NAME app.stop_on_sig${sig}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/stop-signal.sh $<TARGET_FILE:remote-riddles>
                   ${RR_APP_OUT}/stop-${sig} ${sig} ${_status})
  set_tests_properties(app.stop_on_sig${sig} PROPERTIES ENVIRONMENT "${RR_HEADLESS_ENV}" LABELS app TIMEOUT 60)
endforeach()

# One data folder, one copy of the game writing it.
add_test(NAME app.one_writer
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/one-writer.sh $<TARGET_FILE:remote-riddles>
                 ${RR_APP_OUT}/one-writer ${CMAKE_CURRENT_SOURCE_DIR}/scripts/levels/level1.txt)
set_tests_properties(app.one_writer PROPERTIES ENVIRONMENT "${RR_HEADLESS_ENV}" LABELS app TIMEOUT 120)

add_test(NAME window.demo_click
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/window-click.sh $<TARGET_FILE:remote-riddles>
                 ${CMAKE_BINARY_DIR}/test-output/window ${PROJECT_SOURCE_DIR})
set_tests_properties(window.demo_click PROPERTIES LABELS window SKIP_RETURN_CODE 77 TIMEOUT 120
                     ENVIRONMENT "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")

add_test(NAME app.frame_stats
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:remote-riddles> -DOUT=${RR_APP_OUT}/frame-stats
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/frame-stats.cmake)
set_tests_properties(app.frame_stats PROPERTIES ENVIRONMENT "${RR_HEADLESS_ENV}" LABELS app)
