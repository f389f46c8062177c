# One static library per floor of src/. A floor's sources compile against a
# view of src/ that holds only the folders it may include (symbolic links in
# the build tree), so an include of a higher floor fails to compile.
#
#   veldrane_floor(NAME [FOLDER dir] [SOURCES files...] [SEES folders...]
#                  [LINKS targets...] [EXCLUDE files...])
#
# makes veldrane_NAME from src/FOLDER/*.cpp (FOLDER defaults to NAME) or from
# the given SOURCES. Its own view holds src/FOLDER only; the folders of the
# floors below come with the libraries it LINKS, whose views are PUBLIC
# include directories. SEES adds a folder that no link brings (the display
# host's audio ring fills through src/base's AudioFill and links nothing).
# veldrane_view(VAR NAME folders...): a folder in the build tree holding links
# to src/<folder> for each folder given; its path goes to VAR.
function(veldrane_view var name)
  set(view ${CMAKE_BINARY_DIR}/floors/${name})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set(${var} ${view} PARENT_SCOPE)
endfunction()

function(veldrane_floor name)
  cmake_parse_arguments(PARSE_ARGV 1 FLOOR "" "FOLDER" "SOURCES;SEES;LINKS;EXCLUDE")
  if(NOT FLOOR_FOLDER)
    set(FLOOR_FOLDER ${name})
  endif()
  if(FLOOR_SOURCES)
    set(sources ${FLOOR_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${FLOOR_FOLDER}/*.cpp)
  endif()
  if(FLOOR_EXCLUDE)
    list(REMOVE_ITEM sources ${FLOOR_EXCLUDE})
  endif()

  veldrane_view(view ${name} ${FLOOR_FOLDER} ${FLOOR_SEES})
  add_library(veldrane_${name} STATIC ${sources})
  target_include_directories(veldrane_${name} PUBLIC ${view})
  target_compile_options(veldrane_${name} PRIVATE ${VELDRANE_WARNINGS})
  if(FLOOR_LINKS)
    target_link_libraries(veldrane_${name} PUBLIC ${FLOOR_LINKS})
  endif()
endfunction()
