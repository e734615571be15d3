# Runs the menu walkthrough on a fresh data folder and fails with the program's output when the
# script does not get through.
#   cmake -DEXE=… -DSCRIPT=… -DOUT=… [-DSHOTS=a,b,…] -P menu-walkthrough-run.cmake
# SHOTS: the screenshots the script must leave (default: the menu walkthrough's).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/data" "${OUT}/shots")
include(${CMAKE_CURRENT_LIST_DIR}/run-game-script.cmake)
rr_run_game_script("menu walkthrough")
if(DEFINED SHOTS)
  string(REPLACE "," ";" shots "${SHOTS}")
else()
  set(shots 01_title 02_intro 03_muted 04_grid 05_selected 06_level)
endif()
foreach(shot ${shots})
  if(NOT EXISTS "${OUT}/shots/${shot}.png")
    message(FATAL_ERROR "menu walkthrough: screenshot ${shot}.png was not written")
  endif()
endforeach()
