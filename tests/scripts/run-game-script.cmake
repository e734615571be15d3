# Shared by the walkthrough runners: runs the real executable headless on the data folder
# ${OUT}/data with screenshots in ${OUT}/shots, and fails with its output when SCRIPT does not get
# through. The caller prepares ${OUT} (and may seed save files) before including this file.
function(rr_run_game_script what)
  execute_process(
    COMMAND "${EXE}" --headless --lang en --data-dir "${OUT}/data" --screenshot-dir "${OUT}/shots"
            --script "${SCRIPT}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (status ${status}):\n${err}\n${out}")
  endif()
endfunction()
