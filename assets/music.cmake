# The music: four XM modules and twelve PSID tunes.
# The XM modules are written by tools/music/xm (xmt2xm) from music/xm/song*.xmt
# and committed; the music_xm tests check that they match their sources.
foreach(n RANGE 1 4)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/music/xm/song${n}.xm)
    veldrane_embed(asset_xm_${n} ${CMAKE_CURRENT_SOURCE_DIR}/music/xm/song${n}.xm)
  else()
    veldrane_embed(asset_xm_${n} ${CMAKE_CURRENT_SOURCE_DIR}/placeholder/empty.bin)
  endif()
endforeach()
foreach(n RANGE 1 12)
  veldrane_embed(asset_sid_${n} ${CMAKE_CURRENT_SOURCE_DIR}/placeholder/empty.bin)
endforeach()
