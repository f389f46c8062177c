# The pages: placeholder pages are built in code until the page tool lands.
veldrane_asset_source(${CMAKE_CURRENT_SOURCE_DIR}/placeholder/placeholder_pages.cpp)
