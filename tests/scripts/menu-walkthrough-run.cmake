# Runs the menu walkthrough on a fresh data folder and fails with the program's output when the
# script does not get through.
#   cmake -DEXE=… -DSCRIPT=… -DOUT=… -P menu-walkthrough-run.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/data" "${OUT}/shots")
execute_process(
  COMMAND "${EXE}" --headless --lang en --data-dir "${OUT}/data" --screenshot-dir "${OUT}/shots"
          --script "${SCRIPT}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "menu walkthrough failed (status ${status}):\n${err}\n${out}")
endif()
foreach(shot 01_title 02_intro 03_muted 04_grid 05_selected 06_level)
  if(NOT EXISTS "${OUT}/shots/${shot}.png")
    message(FATAL_ERROR "menu walkthrough: screenshot ${shot}.png was not written")
  endif()
endforeach()
