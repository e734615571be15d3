# The web build in headless Chromium (tests/web/browser-test.cjs, label "web"): run by
# `scripts/web.sh test` after it has built build/web/; skipped with a message where Chromium, the
# web build or puppeteer-core is missing. scripts/test.sh leaves it out (see the README).
find_program(RR_NODE node)
if(RR_NODE)
  add_test(NAME web.browser
           COMMAND ${RR_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser-test.cjs ${PROJECT_SOURCE_DIR}/build/web
                   ${PROJECT_SOURCE_DIR}/build/web-deps/node/node_modules ${PROJECT_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/test-output/web)
  set_tests_properties(web.browser PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
# Which package each asset of the web build lands in, and that the packages hold what their list
# says (tests/web/pack_assets_test.py): cheap, so in the normal suite.
find_program(RR_PYTHON3 NAMES python3)
if(RR_PYTHON3)
  add_test(NAME web.pack_assets COMMAND ${RR_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web/pack_assets_test.py ${PROJECT_SOURCE_DIR})
endif()
