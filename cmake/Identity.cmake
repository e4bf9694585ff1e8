# The product's identity, written once. Everything else (the plug-in wrappers, the modules, the
# update check) reads it from here or from the generated header below.

set(TOLVANE_PRODUCT_NAME "Tolvane")
set(TOLVANE_SHORT_NAME "Tolv")
set(TOLVANE_COMPANY_NAME "Brenvo")
set(TOLVANE_MANUFACTURER_CODE "Bvno")
set(TOLVANE_PLUGIN_CODE "Tlvn")
set(TOLVANE_BUNDLE_ID "com.Brenvo.Tolvane")
set(TOLVANE_BUILD_NUMBER 32335)
set(TOLVANE_PRODUCT_ID "10")

# Web addresses. No service exists under these defaults (the reserved .example domain), so
# nothing real is ever contacted until a builder names one.
set(TOLVANE_SITE_ROOT "https://brenvo.example/" CACHE STRING "Root of the maker's web service")
# The download page and the manual lie under the site root unless named apart.
set(TOLVANE_DOWNLOAD_PAGE "${TOLVANE_SITE_ROOT}products/tolvane#download" CACHE STRING "Download page")
set(TOLVANE_MANUAL_PAGE "${TOLVANE_SITE_ROOT}products/tolvane/manual" CACHE STRING "Manual page")
set(TOLVANE_PARTNER_SITE "https://partner.example/" CACHE STRING "The partner firm's site")
set(TOLVANE_ACKNOWLEDGMENTS_PAGE "https://brenvo.example/acknowledgments" CACHE STRING "Acknowledgments page")
set(TOLVANE_SOCIAL_PAGE_1 "https://brenvo.example/blog" CACHE STRING "First social-network link")
set(TOLVANE_SOCIAL_PAGE_2 "https://brenvo.example/forum" CACHE STRING "Second social-network link")
set(TOLVANE_SOCIAL_PAGE_3 "https://brenvo.example/photos" CACHE STRING "Third social-network link")
set(TOLVANE_SOCIAL_PAGE_4 "https://brenvo.example/videos" CACHE STRING "Fourth social-network link")

math(EXPR TOLVANE_VERSION_CODE
     "(${PROJECT_VERSION_MAJOR} << 16) + (${PROJECT_VERSION_MINOR} << 8) + ${PROJECT_VERSION_PATCH}")

set(TOLVANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ProductIdentity.h.in"
               "${TOLVANE_GENERATED_DIR}/ProductIdentity.h" @ONLY)

add_library(brenvo_identity INTERFACE)
target_include_directories(brenvo_identity INTERFACE "${TOLVANE_GENERATED_DIR}")
