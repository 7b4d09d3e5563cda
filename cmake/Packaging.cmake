# The Debian package of what `cmake --install` puts under /usr: `cpack -G DEB` in a build
# folder (scripts/package.sh builds the release one and the package).
set(SKHEMY_MAINTAINER "The Skhemy developers <skhemy@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skhemy)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Skhemy developers")
set(CPACK_PACKAGE_CONTACT ${SKHEMY_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn algorithm flowcharts by running them block by block")
set(CPACK_PACKAGE_DESCRIPTION
    "Skhemy teaches algorithm flowcharts at school. It shows a problem, draws the
scheme that solves it on a grid of blocks and executes the scheme block by
block: the current block turns lime, a trace column beside it shows the values
and the conditions, and a guidance field explains every step in Russian.

The package holds four programs with one worked example each, skhemy-run,
which runs an example without a window and checks its results, and, where
built, the studio skhemy with the course of task files.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SKHEMY_MAINTAINER})
# The libraries (Qt 6, the C++ run time) are found by dpkg-shlibdeps from the programs; the
# fonts the schemes are drawn with are loaded by name and named here, and so are Qt's Russian
# texts, which the studio loads at its start (its file and print windows).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
if(SKHEMY_WITH_QT)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
