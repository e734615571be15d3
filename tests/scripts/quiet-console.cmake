# Plays passing walkthroughs of levels whose scripts leave traces of play in the log (a turn
# counter, a clock hand's angle, a tap on the eating cat) and checks that a player's console stays
# quiet: nothing on standard output, nothing on stderr; with --verbose the traces are there.
#   cmake -DEXE=… -DSCRIPTS=tests/scripts/levels -DOUT=… -P quiet-console.cmake
cmake_minimum_required(VERSION 3.25)

# The trace each level's walkthrough leaves (a regular expression over stderr).
set(trace_10 "(^|\n)当前次数：[0-9]+\n")
set(trace_17 "(^|\n)s\n")
set(trace_28 "(^|\n)-180\n")

foreach(level 10 17 28)
  set(trace "${trace_${level}}")
  foreach(mode quiet verbose)
    set(dir "${OUT}/level${level}-${mode}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}/data/config" "${dir}/shots")
    file(WRITE "${dir}/data/config/Set.json"
         "{\"maxLevel\":29,\"unlockLevel\":${level},\"unlock1\":false,\"unlock2\":false}")
    set(extra)
    if(mode STREQUAL "verbose")
      set(extra --verbose)
    endif()
    execute_process(
      COMMAND "${EXE}" --headless --lang en --data-dir "${dir}/data" --screenshot-dir "${dir}/shots"
              --script "${SCRIPTS}/level${level}.txt" ${extra}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "level ${level} (${mode}): the walkthrough failed (status ${status}):\n${err}")
    endif()
    if(NOT out STREQUAL "")
      message(FATAL_ERROR "level ${level} (${mode}): standard output is not empty:\n${out}")
    endif()
    if(mode STREQUAL "quiet" AND NOT err STREQUAL "")
      message(FATAL_ERROR "level ${level}: a passing walkthrough printed to stderr:\n${err}")
    endif()
    if(mode STREQUAL "verbose" AND NOT err MATCHES "${trace}")
      message(FATAL_ERROR "level ${level} --verbose: no trace matching '${trace}' on stderr:\n${err}")
    endif()
  endforeach()
endforeach()
