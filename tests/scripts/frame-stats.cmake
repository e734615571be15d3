# Runs a few headless frames with --frame-stats and checks the file: the header, then one line per
# frame with its number, a time, the quads and pixels the title screen draws and whether it was
# drawn: the first frame is, and a later one either draws something or is not drawn at all.
#   cmake -DEXE=… -DOUT=folder -P frame-stats.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${EXE}" --headless --frames 3 --data-dir "${OUT}/data" --frame-stats "${OUT}/frames.csv"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run failed with ${rc}")
endif()
file(STRINGS "${OUT}/frames.csv" lines)
list(LENGTH lines n)
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected a header and 3 frame lines, got ${n} lines: ${lines}")
endif()
list(GET lines 0 header)
if(NOT header STREQUAL "frame,ms,quads,pixels,drawn")
  message(FATAL_ERROR "unexpected header: ${header}")
endif()
foreach(i 1 2 3)
  list(GET lines ${i} line)
  if(i EQUAL 1 OR NOT line MATCHES ",0,0,0$")
    if(NOT line MATCHES "^${i},[0-9]+\\.[0-9]+,[1-9][0-9]*,[1-9][0-9]*,1$")
      message(FATAL_ERROR "frame line ${i} is not frame,ms,quads,pixels,drawn with something drawn: ${line}")
    endif()
  endif()
endforeach()
