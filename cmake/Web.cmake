# The browser build (scripts/web.sh configures it with emcmake): the game as an HTML page and its
# wasm module. The assets and fonts, staged by web.sh, are not linked in: web.sh
# packs them (web/pack_assets.py) into packages the page fetches by need and writes into the
# file system, the assets where an installed copy keeps them (/share/remote-riddles, so the
# executable at / finds them as it would at /usr/games) and the fonts at Debian's font locations.

# The libraries are static only; their packages name the targets "…-static".
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# CMake knows no whole-archive linking for this platform; wasm-ld takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Threads: the plug-in emulator's worker and the thread pool run as web workers; the pool is
# made at start so that starting a thread never waits for a worker to load.
# (The libraries under it are built with -pthread by web.sh too: wasm-ld links shared memory only
# from objects built with atomics.) Exceptions: the JSON reader reports bad files by throwing.
set(_rr_web_flags -pthread -fwasm-exceptions)
target_compile_options(engine PUBLIC ${_rr_web_flags})
target_link_options(engine INTERFACE ${_rr_web_flags})
target_include_directories(engine BEFORE PUBLIC ${PROJECT_SOURCE_DIR}/web/include)

target_link_options(remote-riddles PRIVATE
  -sPTHREAD_POOL_SIZE=4
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web,worker
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_rr_web_query,_free
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,UTF8ToString
  -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/library.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=rr_web_sdl_support
  -lidbfs.js
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html")
set_target_properties(remote-riddles PROPERTIES SUFFIX ".html" OUTPUT_NAME "index")
set_property(TARGET remote-riddles APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/library.js)
