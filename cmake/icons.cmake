# The program's icon as PNG files, drawn by tools/art's make_icon from
# assets/art/icon/veldrane.txt at every size that source lists, into
# BUILD/icons/NxN/apps/veldrane.png (the hicolor theme's layout). The desktop
# install (packaging/) takes them all; the browser page's manifest can take
# its sizes from the same folder: `add_dependencies(TARGET veldrane_icons)`
# and VELDRANE_ICON_DIR. A cross build runs the native make_icon it imports.
set(VELDRANE_ICON_SOURCE ${VELDRANE_ISSUE_ART}/icon/veldrane.txt)
set(VELDRANE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(STRINGS ${VELDRANE_ICON_SOURCE} icon_sizes_line REGEX "^sizes ")
string(REGEX REPLACE "^sizes +" "" VELDRANE_ICON_SIZES "${icon_sizes_line}")
separate_arguments(VELDRANE_ICON_SIZES)
set(VELDRANE_ICON_FILES "")
foreach(size ${VELDRANE_ICON_SIZES})
  list(APPEND VELDRANE_ICON_FILES ${VELDRANE_ICON_DIR}/${size}x${size}/apps/veldrane.png)
endforeach()
add_custom_command(OUTPUT ${VELDRANE_ICON_FILES}
  COMMAND make_icon ${VELDRANE_ICON_SOURCE} ${VELDRANE_ICON_DIR}
  DEPENDS make_icon ${VELDRANE_ICON_SOURCE}
  COMMENT "Drawing the icon at ${VELDRANE_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(veldrane_icons ALL DEPENDS ${VELDRANE_ICON_FILES})
