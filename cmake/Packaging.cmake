# The Debian package: `cpack -G DEB` in a build folder makes zelvan_<version>_amd64.deb of what
# the install rules install, under /usr (scripts/package does it). The package manager then owns
# every file, and the input method never updates itself there.
set(CPACK_PACKAGE_NAME zelvan)
set(CPACK_PACKAGE_VENDOR "The Zelvan developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vietnamese input method for IBus (Telex and VNI)")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvan types Vietnamese with Telex or VNI in every application through IBus, leaves English\n\
words as typed, fixes common spelling mistakes, and offers on-device translation and voice\n\
typing that send nothing over the network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Zelvan developers <zelvan@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3.0-or-later")
# Shared-library dependencies are read off the programs by dpkg-shlibdeps; IBus runs the engine.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ibus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, bzip2, tar")
include(CPack)
