# Windows: a portable zip and an NSIS installer of the program folder
# (`cpack -G "ZIP;NSIS"`). The installer is 64-bit, has a Start menu entry
# and an uninstaller, and installs silently with /S.
if(WIN32)
  set(CPACK_PACKAGE_NAME Kestrovid)
  set(CPACK_PACKAGE_VENDOR "Holmbrake")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop video converter built on FFmpeg")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Kestrovid)
  set(CPACK_PACKAGE_FILE_NAME Kestrovid-${PROJECT_VERSION}-win64)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR "ZIP;NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_NSIS_DISPLAY_NAME Kestrovid)
  set(CPACK_NSIS_PACKAGE_NAME Kestrovid)
  set(CPACK_NSIS_INSTALLED_ICON_NAME kestrovid.exe)
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_PACKAGE_EXECUTABLES kestrovid Kestrovid)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
  set(CPACK_NSIS_MODIFY_PATH OFF)
  include(CPack)
  return()
endif()

# The Debian package: `cpack -G DEB` in the build folder. Its dependencies
# come from the libraries the programs link (dpkg-shlibdeps), plus what is
# used without being linked: the encoder (a child program) and Qt's platform
# plugins (loaded at run time; without them the window cannot open).
set(CPACK_PACKAGE_NAME kestrovid)
set(CPACK_PACKAGE_VENDOR "Holmbrake")
# The version the programs show (--version, About), so that all say the same.
set(CPACK_PACKAGE_VERSION ${KV_SHOWN_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop video converter built on FFmpeg")
# Lines of at most 80 characters; an empty line starts a new paragraph.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kestrovid collects video files into a list and converts all of them, or"
  "the ticked ones, with FFmpeg: into a named preset (by category, codec and"
  "container) or a custom format of container, codecs, bit rates, frame size,"
  "aspect ratio, frame rate, sample rate and channels. Each file's progress"
  "shows as a bar in its row, several files convert at once, and a finished"
  "file never writes over an existing one."
  ""
  "kestrovid-cli does the same conversions from a shell, with no display.")
set(CPACK_PACKAGE_CONTACT "Holmbrake <kestrovid@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KESTROVID_MAKER_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # kestrovid_1.0.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# MediaInfoLib is loaded when a length is first read, not linked: the
# package's library scan cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins, libmediainfo0v5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")

include(CPack)
