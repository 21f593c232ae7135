# `cpack -G DEB` in a build folder makes tessvar_VERSION_ARCH.deb of what `cmake --install`
# puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessvar")
set(CPACK_PACKAGE_CONTACT "Tessvar <tessvar@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MD5 and SHA-1 fingerprints of many files at once")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessvar文件指纹 computes the MD5 and SHA-1 fingerprints of many files: drop them on its
window or open them with it from the file manager. ffp gives the same on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSVAR_MAKER_ADDRESS})
# The libraries come from dpkg-shlibdeps; what it cannot see is named here: Qt's platform
# plugins (loaded at run time, the offscreen one included) and the CJK fonts of the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TESSVAR_QT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "qt6-qpa-plugins, fonts-arphic-uming, fonts-wqy-microhei | fonts-noto-cjk")
endif()
include(CPack)
