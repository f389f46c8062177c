# The music of the issue folder (or the one its shares.txt names): four XM
# modules and twelve PSID tunes, counts cmake/issue.cmake checks.
# The XM modules are written by tools/music/xm (xmt2xm) from assets/music/xm/song*.xmt
# and committed; the music_xm tests check that they match their sources.
foreach(n RANGE 1 4)
  veldrane_embed(asset_xm_${n} ${VELDRANE_ISSUE_MUSIC}/xm/song${n}.xm)
endforeach()
# The PSID tunes are made by tools/music/sid (veldrane_sidtune, target
# sid_tunes) from assets/music/sid/tuneNN.txt and committed; the music_sid tests
# check that they match their sources.
foreach(n RANGE 1 12)
  if(n LESS 10)
    set(nn 0${n})
  else()
    set(nn ${n})
  endif()
  veldrane_embed(asset_sid_${n} ${VELDRANE_ISSUE_MUSIC}/sid/tune${nn}.sid)
endforeach()
