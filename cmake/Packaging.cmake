# `make deb`: a Debian package of what `cmake --install` lays out, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal diary, one dated entry a day")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark keeps a diary with bookmarks, keywords and a scratchpad, optionally
enciphered and protected by a password. The command-line tool quillmark-cli
works on the same diaries and exchanges them in open formats.")
set(QM_DEB_MAINTAINER "Quillmark maintainers" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps names every library a binary links to (C, C++, Qt) with the
# versions the build used; without it they are named here. The platform
# plugins are named always: no binary links to them, yet without them the
# windows cannot open.
find_program(QM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(QM_DEB_LIBS "")
elseif(QM_WITH_UI)
  set(QM_DEB_LIBS "libqt6core6 (>= ${Qt6_VERSION}), libqt6gui6 (>= ${Qt6_VERSION}), libqt6widgets6 (>= ${Qt6_VERSION}), libqt6printsupport6 (>= ${Qt6_VERSION}), ")
else()
  # The tool alone loads Qt only for its print command's drawing module.
  set(QM_DEB_LIBS "libqt6core6 (>= ${Qt6_VERSION}), libqt6gui6 (>= ${Qt6_VERSION}), ")
endif()
# The printed page is laid out in the header's font names, "Arial" for a new
# diary; Liberation's metric-compatible faces stand in for them, so that a
# line breaks where it always has. Without them fontconfig picks a face of
# other widths.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${QM_DEB_LIBS}qt6-qpa-plugins, fonts-liberation2")
include(CPack)
