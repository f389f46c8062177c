# The pages of the issue folder (VELDRANE_ISSUE, cmake/issue.cmake):
# pages/slot01.txt .. slot20.txt (the page source format of assets/pages/FORMAT.md)
# with the facts of pages/lines.txt, the world they are computed from (world/),
# the music credits (music/credits.txt) and the music's measured facts
# (music/facts.txt, which the music article's claims are checked against)
# become one generated C++ source that defines issue_pages and music_credits
# (src/content/issue_pages.h); the cover (cover.txt) becomes another that
# defines issue_cover. The page tool (tools/pages) refuses any bad page
# or failed claim with file:line:column, and then the build fails: a bad page can
# never ship.
file(GLOB VELDRANE_PAGE_SOURCES CONFIGURE_DEPENDS ${VELDRANE_ISSUE}/pages/slot*.txt ${VELDRANE_ISSUE}/pages/lines.txt)
file(GLOB VELDRANE_WORLD_SOURCES CONFIGURE_DEPENDS ${VELDRANE_ISSUE}/world/*.txt)
set(VELDRANE_PAGES_CPP ${CMAKE_BINARY_DIR}/generated/issue_pages.cpp)
add_custom_command(OUTPUT ${VELDRANE_PAGES_CPP}
  COMMAND veldrane_pages build
    --pages ${VELDRANE_ISSUE}/pages
    --world ${VELDRANE_ISSUE}/world
    --credits ${VELDRANE_ISSUE_MUSIC}/credits.txt
    --facts ${VELDRANE_ISSUE_MUSIC}/facts.txt
    --out ${VELDRANE_PAGES_CPP}
  DEPENDS veldrane_pages ${VELDRANE_PAGE_SOURCES} ${VELDRANE_WORLD_SOURCES}
    ${VELDRANE_ISSUE_MUSIC}/credits.txt ${VELDRANE_ISSUE_MUSIC}/facts.txt
  COMMENT "Converting the issue's pages (${VELDRANE_ISSUE}/pages, world)"
  VERBATIM)
veldrane_asset_source(${VELDRANE_PAGES_CPP})

set(VELDRANE_COVER_CPP ${CMAKE_BINARY_DIR}/generated/issue_cover.cpp)
add_custom_command(OUTPUT ${VELDRANE_COVER_CPP}
  COMMAND veldrane_pages cover --cover ${VELDRANE_ISSUE}/cover.txt --credits ${VELDRANE_ISSUE_MUSIC}/credits.txt
    --out ${VELDRANE_COVER_CPP}
  DEPENDS veldrane_pages ${VELDRANE_ISSUE}/cover.txt ${VELDRANE_ISSUE_MUSIC}/credits.txt
  COMMENT "Converting the issue's cover (${VELDRANE_ISSUE}/cover.txt)"
  VERBATIM)
veldrane_asset_source(${VELDRANE_COVER_CPP})
