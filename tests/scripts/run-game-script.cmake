# Shared by the walkthrough runners: runs the real executable headless on the data folder
# ${OUT}/data with screenshots in ${OUT}/shots, and fails with its output when SCRIPT does not get
# through. The caller prepares ${OUT} (and may seed save files) before including this file.
# Further arguments go to the game; RR_GAME_TIMEOUT (default 120 s) bounds the run.
function(rr_run_game_script what)
  if(NOT DEFINED RR_GAME_TIMEOUT)
    set(RR_GAME_TIMEOUT 120)
  endif()
  execute_process(
    COMMAND "${EXE}" --headless --lang en --data-dir "${OUT}/data" --screenshot-dir "${OUT}/shots"
            --script "${SCRIPT}" ${ARGN}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT ${RR_GAME_TIMEOUT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (status ${status}):\n${err}\n${out}")
  endif()
endfunction()
