# The installed game: `cmake --install` into a fresh prefix, the build's own asset folders hidden,
# the menu walkthrough played from the installed copy (tests/scripts/install-run.sh; label
# "install", skipped where no private mount namespace can be made).
add_test(NAME install.menu_walkthrough
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/install-run.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/test-output/install)
set_tests_properties(install.menu_walkthrough PROPERTIES
  LABELS install SKIP_RETURN_CODE 77 TIMEOUT 300
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-output")
# The .deb, read by Debian's tools (tests/scripts/package-check.sh; label "install"): what it holds,
# a stripped executable in /usr/games, and lintian without errors. Skipped without dpkg-deb or
# lintian (scripts/setup.sh installs it).
add_test(NAME install.deb_package
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/package-check.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/test-output/package)
set_tests_properties(install.deb_package PROPERTIES LABELS install SKIP_RETURN_CODE 77 TIMEOUT 300)
