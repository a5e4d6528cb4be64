# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian packages (scripts/package):
#   lumagrove        lumasaver, lumapack (and lumapack-render under libexec), the PAM service of the password
#                    check, man pages, bash completion, README
#   lumagrove-flash  lumaflash under libexec, which lumagrove recommends: the
#                    web engine is no hard dependency of the show
#   lumagrove-flash-player  the web-assembly player's files, which lumaflash
#                    loads into its web view: the same on every architecture
#                    (Architecture: all), so they are built and mirrored once.

# Man pages, gzipped as Debian wants them.
find_program(SCDOC scdoc)
if(SCDOC)
  set(man_pages "")
  foreach(page lumasaver lumapack)
    set(out ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND sh -c "'${SCDOC}' < '${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd' | gzip -9n > '${out}'"
                       DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd VERBATIM)
    list(APPEND man_pages ${out})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT lumagrove)
else()
  message(WARNING "No scdoc: the man pages are not built (Debian's scdoc)")
endif()

# The changelog, gzipped the same way.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
                   COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/debian/changelog' > '${PROJECT_BINARY_DIR}/debian/changelog.gz'"
                   DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)

install(TARGETS lumasaver lumapack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lumagrove)
# lumapack starts it for the commands that draw, effect and render.
install(TARGETS lumapack-render RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lumagrove COMPONENT lumagrove)
# PAM reads its services from /etc/pam.d, whatever the prefix.
install(FILES pam.d/lumasaver DESTINATION /etc/pam.d COMPONENT lumagrove)
install(FILES data/bash-completion/lumapack DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        COMPONENT lumagrove)
install(FILES README.md ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumagrove
        COMPONENT lumagrove)
install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumagrove COMPONENT lumagrove)

install(TARGETS lumaflash RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lumagrove COMPONENT lumagrove-flash)
install(DIRECTORY ${PROJECT_BINARY_DIR}/flash-player/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumagrove/flash-player
        COMPONENT lumagrove-flash-player PATTERN "LICENSE_*" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "package.json" EXCLUDE)
install(FILES debian/copyright-flash DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumagrove-flash RENAME copyright
        COMPONENT lumagrove-flash)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumagrove-flash
        COMPONENT lumagrove-flash)
install(FILES debian/copyright-flash-player DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumagrove-flash-player
        RENAME copyright COMPONENT lumagrove-flash-player)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumagrove-flash-player
        COMPONENT lumagrove-flash-player)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumagrove)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lumagrove Saver developers <developers@lumagrove.invalid>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# The programs look for the Flash helper where this prefix puts it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_COMPONENTS_ALL lumagrove lumagrove-flash lumagrove-flash-player)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumagrove.invalid/")
set(CPACK_DEBIAN_LUMAGROVE_PACKAGE_NAME lumagrove)
set(CPACK_DEBIAN_LUMAGROVE-FLASH_PACKAGE_NAME lumagrove-flash)
set(CPACK_DEBIAN_LUMAGROVE-FLASH-PLAYER_PACKAGE_NAME lumagrove-flash-player)
set(CPACK_DEBIAN_LUMAGROVE-FLASH-PLAYER_PACKAGE_ARCHITECTURE all)
# The engine opens the media libraries by SONAME; lumapack-render links them,
# so the shared-library dependencies name each once, with its version. libheif
# (with its HEVC and AV1 decoders) is among them, a dependency rather than a
# recommendation: HEIC is what phones write, and lumapack-render decodes every
# picture of a build. Not linked but needed: the sound font the synthesizer
# loads, and Qt's image formats plug-ins (TIFF and WebP pictures show nothing
# without them).
set(CPACK_DEBIAN_LUMAGROVE_PACKAGE_DEPENDS "timgm6mb-soundfont, qt6-image-formats-plugins")
# What locks the desktop after a show: beside XScreenSaver, with xss-lock, and on Wayland.
set(CPACK_DEBIAN_LUMAGROVE_PACKAGE_SUGGESTS "xsecurelock, xss-lock, swayidle")
# Qt's Wayland platform: without it a Wayland session shows through XWayland.
# Noto: captions and titles in every script, where the caption's font lacks one.
set(CPACK_DEBIAN_LUMAGROVE_PACKAGE_RECOMMENDS "lumagrove-flash, xscreensaver, qt6-wayland, fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_LUMAGROVE_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/debian/conffiles)
set(CPACK_DEBIAN_LUMAGROVE-FLASH_PACKAGE_DEPENDS
    "lumagrove (= ${PROJECT_VERSION}), lumagrove-flash-player (= ${PROJECT_VERSION})")
string(CONCAT CPACK_COMPONENT_LUMAGROVE_DESCRIPTION
       "packaged screen savers: engine and builder\n"
       "A screen saver made by lumapack is one program file that carries its pictures,\n"
       "animations, videos, music and settings; it shows them full screen with 120\n"
       "transition effects, previews in a host window, and is configured in a tabbed\n"
       "panel. It runs under XScreenSaver, beside a screen locker, or as a\n"
       "presentation.")
string(CONCAT CPACK_COMPONENT_LUMAGROVE-FLASH_DESCRIPTION
       "Flash movies in Lumagrove screen savers\n"
       "The program that plays the Flash movies of a Lumagrove screen saver through a\n"
       "web-assembly Flash player in a web view.")
string(CONCAT CPACK_COMPONENT_LUMAGROVE-FLASH-PLAYER_DESCRIPTION
       "web-assembly Flash player for Lumagrove screen savers\n"
       "The files of the web-assembly Flash player that lumagrove-flash runs in its\n"
       "web view to play the Flash movies of a Lumagrove screen saver.")
include(CPack)
