# The issue this build makes: a folder laid out as assets/ is (pages/, world/,
# art/, music/, cover.txt; README "A new issue"). An issue may share another
# folder's art or music by naming it in its shares.txt ("art = PATH", "music =
# PATH", relative to the issue folder) instead of holding its own. Sets
# VELDRANE_ISSUE (absolute), VELDRANE_ISSUE_ART, VELDRANE_ISSUE_MUSIC and
# veldrane_cover_value(). Included before project(): the release's version is
# the issue's.
set(VELDRANE_ISSUE ${CMAKE_CURRENT_LIST_DIR}/../assets CACHE PATH "The issue folder the program is built from")
get_filename_component(VELDRANE_ISSUE "${VELDRANE_ISSUE}" ABSOLUTE)
if(NOT EXISTS ${VELDRANE_ISSUE}/cover.txt)
  message(FATAL_ERROR "VELDRANE_ISSUE=${VELDRANE_ISSUE}: not an issue folder (it has no cover.txt)")
endif()

foreach(part art music)
  set(dir ${VELDRANE_ISSUE}/${part})
  if(EXISTS ${VELDRANE_ISSUE}/shares.txt)
    file(STRINGS ${VELDRANE_ISSUE}/shares.txt shared REGEX "^${part} *=")
    if(shared)
      string(REGEX REPLACE "^${part} *= *" "" shared "${shared}")
      get_filename_component(dir "${shared}" ABSOLUTE BASE_DIR ${VELDRANE_ISSUE})
    endif()
  endif()
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "${VELDRANE_ISSUE}: the issue has no ${part} folder (${dir}), nor one in shares.txt")
  endif()
  string(TOUPPER ${part} upper)
  set(VELDRANE_ISSUE_${upper} ${dir})
endforeach()

# veldrane_cover_value(KEY OUT): the quoted value of KEY in the issue's cover.txt.
function(veldrane_cover_value key out)
  file(STRINGS ${VELDRANE_ISSUE}/cover.txt line REGEX "^${key} *= *\".*\" *$")
  if(NOT line)
    message(FATAL_ERROR "${VELDRANE_ISSUE}/cover.txt: needs '${key} = \"...\"'")
  endif()
  string(REGEX REPLACE "^${key} *= *\"(.*)\" *$" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The limits every issue shares, for the parts the page tool does not read:
# twelve SID tunes and four XM modules.
function(veldrane_check_count glob want limit)
  file(GLOB found ${glob})
  list(LENGTH found have)
  if(NOT have EQUAL want)
    message(FATAL_ERROR "${glob}: ${limit}; the folder has ${have}")
  endif()
endfunction()
veldrane_check_count(${VELDRANE_ISSUE_MUSIC}/sid/tune*.sid 12 "an issue plays twelve SID tunes, tune01.sid .. tune12.sid")
veldrane_check_count(${VELDRANE_ISSUE_MUSIC}/xm/song*.xm 4 "an issue plays four XM modules, song1.xm .. song4.xm")
foreach(n RANGE 1 12)
  string(LENGTH "${n}" len)
  set(nn ${n})
  if(len EQUAL 1)
    set(nn 0${n})
  endif()
  if(NOT EXISTS ${VELDRANE_ISSUE_MUSIC}/sid/tune${nn}.sid)
    message(FATAL_ERROR "${VELDRANE_ISSUE_MUSIC}/sid/tune${nn}.sid: an issue plays twelve SID tunes, tune01.sid .. tune12.sid")
  endif()
endforeach()
foreach(n RANGE 1 4)
  if(NOT EXISTS ${VELDRANE_ISSUE_MUSIC}/xm/song${n}.xm)
    message(FATAL_ERROR "${VELDRANE_ISSUE_MUSIC}/xm/song${n}.xm: an issue plays four XM modules, song1.xm .. song4.xm")
  endif()
endforeach()
