# The pages: assets/pages/slot01.txt .. slot20.txt (the page source format of
# assets/pages/FORMAT.md), the world they are computed from (assets/world/), the
# music credits (assets/music/credits.txt) and the music's measured facts
# (assets/music/facts.txt, which the music article's claims are checked against)
# become one generated C++ source that defines issue_pages and music_credits
# (src/content/issue_pages.h). The page tool (tools/pages) refuses any bad page
# or failed claim with file:line:column, and then the build fails: a bad page can
# never ship.
file(GLOB VELDRANE_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pages/slot*.txt)
file(GLOB VELDRANE_WORLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/world/*.txt)
set(VELDRANE_PAGES_CPP ${CMAKE_BINARY_DIR}/generated/issue_pages.cpp)
add_custom_command(OUTPUT ${VELDRANE_PAGES_CPP}
  COMMAND veldrane_pages build
    --pages ${CMAKE_CURRENT_SOURCE_DIR}/pages
    --world ${CMAKE_CURRENT_SOURCE_DIR}/world
    --credits ${CMAKE_CURRENT_SOURCE_DIR}/music/credits.txt
    --facts ${CMAKE_CURRENT_SOURCE_DIR}/music/facts.txt
    --out ${VELDRANE_PAGES_CPP}
  DEPENDS veldrane_pages ${VELDRANE_PAGE_SOURCES} ${VELDRANE_WORLD_SOURCES}
    ${CMAKE_CURRENT_SOURCE_DIR}/music/credits.txt ${CMAKE_CURRENT_SOURCE_DIR}/music/facts.txt
  COMMENT "Converting the issue's pages (assets/pages, assets/world)"
  VERBATIM)
veldrane_asset_source(${VELDRANE_PAGES_CPP})
