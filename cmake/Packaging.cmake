# Installation and packages. `cmake --install BUILD --prefix P` lays out
#   P/games/remote-riddles                         (RR_INSTALL_BINDIR: bin for a home folder)
#   P/share/remote-riddles/…                       the assets, generated ones included
#   P/share/applications/remote-riddles.desktop
#   P/share/icons/hicolor/NxN/apps/remote-riddles.png, scalable/apps/remote-riddles.svg
#   P/share/man/man6/remote-riddles.6.gz
#   P/share/doc/remote-riddles/copyright, changelog.gz
# and the executable finds P/share/remote-riddles from its own folder (engine/assets/AssetRoots.h:
# one level up, so games/ and bin/ alike), so the tree can be moved anywhere. `cpack` (run in the
# build folder) makes a .deb and a .tar.gz of the same tree.
include(GNUInstallDirs)

set(RR_INSTALL_ASSET_DIR "${CMAKE_INSTALL_DATADIR}/remote-riddles")
# Debian keeps games in /usr/games (on every user's PATH there); the package's section says so.
set(RR_INSTALL_BINDIR "games" CACHE STRING "Folder of the installed executable, below the prefix")
set(RR_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/remote-riddles")

install(TARGETS remote-riddles RUNTIME DESTINATION ${RR_INSTALL_BINDIR})

# One folder for both roots. The generated one goes first so that a real file in the source
# assets/ folder replaces a generated one of the same name, as the lookup order does in a build
# tree. The sources the generators read (art/, audio/) are build inputs, not assets.
if(DEFINED RR_GENERATED_ASSET_DIR)
  install(DIRECTORY "${RR_GENERATED_ASSET_DIR}/" DESTINATION ${RR_INSTALL_ASSET_DIR})
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION ${RR_INSTALL_ASSET_DIR}
        REGEX "^${PROJECT_SOURCE_DIR}/assets/(art|audio)(/|$)" EXCLUDE
        PATTERN "README.md" EXCLUDE)

install(FILES "${PROJECT_SOURCE_DIR}/packaging/remote-riddles.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon, drawn once as an SVG, is rendered at the sizes desktops look for in the hicolor theme.
find_program(RR_RSVG_CONVERT rsvg-convert)
set(RR_ICON_SIZES 16 32 48 64 128 256 512)
set(_rr_icon_svg "${PROJECT_SOURCE_DIR}/packaging/remote-riddles.svg")
if(RR_RSVG_CONVERT)
  set(_rr_icon_pngs)
  foreach(size ${RR_ICON_SIZES})
    set(_png "${CMAKE_BINARY_DIR}/packaging/icons/${size}/remote-riddles.png")
    add_custom_command(OUTPUT "${_png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging/icons/${size}"
      COMMAND ${RR_RSVG_CONVERT} -w ${size} -h ${size} -o "${_png}" "${_rr_icon_svg}"
      DEPENDS "${_rr_icon_svg}"
      VERBATIM)
    list(APPEND _rr_icon_pngs "${_png}")
    install(FILES "${_png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(rr_icon ALL DEPENDS ${_rr_icon_pngs})
  # The window's own icon is compiled in: a window opens before any asset folder is known good.
  set(_rr_window_icon "${CMAKE_BINARY_DIR}/packaging/WindowIcon.cpp")
  add_custom_command(OUTPUT "${_rr_window_icon}"
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/packaging/icons/64/remote-riddles.png
            -DOUT=${_rr_window_icon} -DNAME=rr_window_icon -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/icons/64/remote-riddles.png" "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    VERBATIM)
  target_sources(remote-riddles PRIVATE "${_rr_window_icon}")
  target_compile_definitions(remote-riddles PRIVATE RR_WINDOW_ICON=1)
else()
  message(WARNING "rsvg-convert not found (apt-get install librsvg2-bin): only the scalable icon is installed")
endif()
install(FILES "${_rr_icon_svg}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog go compressed, as Debian's tools expect them (-n: no name or
# time stamp inside, so the package is the same for the same sources).
find_program(RR_GZIP gzip)
set(_rr_doc_dir "${CMAKE_BINARY_DIR}/packaging/doc")
set(_rr_docs_gz)
foreach(doc remote-riddles.6 changelog)
  add_custom_command(OUTPUT "${_rr_doc_dir}/${doc}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/packaging/${doc}" "${_rr_doc_dir}/${doc}"
    COMMAND ${RR_GZIP} -9nf "${_rr_doc_dir}/${doc}"
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/${doc}"
    VERBATIM)
  list(APPEND _rr_docs_gz "${_rr_doc_dir}/${doc}.gz")
endforeach()
add_custom_target(rr_package_docs ALL DEPENDS ${_rr_docs_gz})
install(FILES "${_rr_doc_dir}/remote-riddles.6.gz" DESTINATION ${CMAKE_INSTALL_DATADIR}/man/man6)
install(FILES "${_rr_doc_dir}/changelog.gz" "${PROJECT_SOURCE_DIR}/packaging/copyright"
        DESTINATION ${RR_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME "remote-riddles")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Remote Riddles developers")
# A placeholder until the game has a maintainer: the ".invalid" domain can never deliver mail.
set(CPACK_PACKAGE_CONTACT "Remote Riddles maintainers <maintainers@remote-riddles.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brain-teaser game: thirty illustrated puzzle scenes")
# Lines of at most 80 characters, as Debian's package tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tap, drag and combine the objects of each scene, collect goods and use them\n"
    "until you find the trick: most levels end by pointing the remote at the\n"
    "television. In Chinese, Japanese and English.")
set(CPACK_GENERATOR "DEB;TGZ")
# The packaged executable without its symbols (CPack strips the installed tree's binaries).
set(CPACK_STRIP_FILES "${RR_INSTALL_BINDIR}/remote-riddles")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# Text needs a CJK font (found through fontconfig at start-up); emoji are optional.
set(_rr_deb_fonts "fonts-noto-cjk, fontconfig")
find_program(RR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_rr_deb_fonts}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0 (>= 2.26), libsdl2-image-2.0-0, libsdl2-ttf-2.0-0 (>= 2.20), libsdl2-mixer-2.0-0, ${_rr_deb_fonts}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
include(CPack)
