# Runs one level walkthrough of the real executable on a fresh data folder and checks the save
# files it leaves behind.
#   cmake -DEXE=… -DSCRIPT=… -DOUT=… -DLEVEL=N -DOUTCOME=pass|fail [-DOPEN=M] -P run-level.cmake
# OPEN: the highest open level of the fresh game (written to Set.json before the start, so that the
# walkthrough can begin at the grid); without it the game starts as a first install.
# OUTCOME pass: both save files hold level N as passed and level N + 1 as open.
# OUTCOME fail: Set.json still opens exactly OPEN (or 1) and level N is not passed.
# SECRETS: the fresh game has both secret steps found (the hidden level 30 opens).
# EXPECT_UNLOCK2 true|false: what Set.json must say of the second secret step afterwards.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/data/config" "${OUT}/shots")
if(NOT DEFINED OPEN)
  set(OPEN 1)
else()
  if(SECRETS)
    set(secret true)
  else()
    set(secret false)
  endif()
  file(WRITE "${OUT}/data/config/Set.json"
       "{\"maxLevel\":29,\"unlockLevel\":${OPEN},\"unlock1\":${secret},\"unlock2\":${secret}}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../run-game-script.cmake)
rr_run_game_script("walkthrough ${SCRIPT}")

# The game writes its saves without a byte-order mark, but a save may carry one (they are read
# either way), so the JSON text is taken from its first bracket.
function(rr_read_save file var)
  set(path "${OUT}/data/config/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "no save file ${file} after the walkthrough")
  endif()
  file(READ "${path}" text)
  # Skip whatever precedes the JSON text (a byte-order mark).
  string(FIND "${text}" "{" brace)
  string(FIND "${text}" "[" bracket)
  set(skip ${brace})
  if(skip LESS 0 OR (bracket GREATER_EQUAL 0 AND bracket LESS skip))
    set(skip ${bracket})
  endif()
  if(skip GREATER 0)
    string(SUBSTRING "${text}" ${skip} -1 text)
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

rr_read_save(Set.json set)
rr_read_save(Level.json levels)
string(JSON unlock ERROR_VARIABLE jerr GET "${set}" unlockLevel)
if(jerr)
  message(FATAL_ERROR "Set.json is not an unlock record: ${jerr}\n${set}")
endif()

set(passed "")
string(JSON count LENGTH "${levels}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON id GET "${levels}" ${i} id)
  if(id EQUAL LEVEL)
    string(JSON passed GET "${levels}" ${i} isPass)
  endif()
endforeach()
if(passed STREQUAL "")
  message(FATAL_ERROR "Level.json has no record of level ${LEVEL}")
endif()

math(EXPR next "${LEVEL} + 1")
if(OUTCOME STREQUAL "pass")
  if(unlock LESS next)
    message(FATAL_ERROR "after passing level ${LEVEL} Set.json opens only level ${unlock}:\n${set}")
  endif()
  if(NOT passed)
    message(FATAL_ERROR "after passing level ${LEVEL} Level.json does not mark it passed")
  endif()
else()
  if(NOT unlock EQUAL OPEN)
    message(FATAL_ERROR "a failed level ${LEVEL} changed the unlock record to level ${unlock}:\n${set}")
  endif()
  if(passed)
    message(FATAL_ERROR "a failed level ${LEVEL} is marked passed in Level.json")
  endif()
endif()

if(DEFINED EXPECT_UNLOCK2)
  string(JSON saved2 GET "${set}" unlock2)
  if((saved2 AND NOT EXPECT_UNLOCK2) OR (EXPECT_UNLOCK2 AND NOT saved2))
    message(FATAL_ERROR "Set.json has unlock2 ${saved2}, expected ${EXPECT_UNLOCK2}:\n${set}")
  endif()
endif()
