# Installation and packages. `cmake --install BUILD --prefix P` lays out
#   P/bin/remote-riddles
#   P/share/remote-riddles/…                       the assets, generated ones included
#   P/share/applications/remote-riddles.desktop
#   P/share/icons/hicolor/256x256/apps/remote-riddles.png
# and the executable finds P/share/remote-riddles from its own folder (engine/assets/AssetRoots.h),
# so the tree can be moved anywhere. `cpack` (run in the build folder) makes a .deb and a .tar.gz
# of the same tree.
include(GNUInstallDirs)

set(RR_INSTALL_ASSET_DIR "${CMAKE_INSTALL_DATADIR}/remote-riddles")

install(TARGETS remote-riddles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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

# The icon is rendered from its SVG source by the art build step, like every other picture of the game.
if(TARGET rr_artgen)
  set(_rr_icon_dir "${CMAKE_BINARY_DIR}/packaging")
  add_custom_command(OUTPUT "${_rr_icon_dir}/icon.stamp"
    COMMAND rr_artgen --out "${_rr_icon_dir}" --stamp "${_rr_icon_dir}/icon.stamp"
            "${PROJECT_SOURCE_DIR}/packaging/icon"
    DEPENDS rr_artgen "${PROJECT_SOURCE_DIR}/packaging/icon/sizes.json"
            "${PROJECT_SOURCE_DIR}/packaging/icon/remote-riddles.svg"
    COMMENT "Generating the application icon"
    VERBATIM)
  add_custom_target(rr_icon ALL DEPENDS "${_rr_icon_dir}/icon.stamp")
  install(FILES "${_rr_icon_dir}/remote-riddles.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

set(CPACK_PACKAGE_NAME "remote-riddles")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Remote Riddles developers")
set(CPACK_PACKAGE_CONTACT "Remote Riddles developers <remote-riddles@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brain-teaser game: thirty illustrated puzzle scenes")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tap, drag and combine the objects of each scene, collect goods and use them until you find\n"
    "the trick: most levels end by pointing the remote at the television. Chinese, Japanese and\n"
    "English.")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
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
