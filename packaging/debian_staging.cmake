# Run by CPack once the package's files are staged under /usr. Files that
# the tree installs into the prefix's etc/ (CMAKE_INSTALL_SYSCONFDIR, such
# as an autostart entry) belong in /etc on Debian, as GNUInstallDirs puts
# them for the prefix /usr; there they are the administrator's to change,
# so they are listed as conffiles, which dpkg keeps when they were changed.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
if(IS_DIRECTORY ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/etc)
  file(COPY ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/etc DESTINATION ${staged})
  file(REMOVE_RECURSE ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/etc)
endif()
file(GLOB_RECURSE etc_files LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/etc/*)
if(etc_files)
  list(SORT etc_files)
  list(TRANSFORM etc_files PREPEND /)
  list(JOIN etc_files "\n" text)
  file(WRITE ${CPACK_ORVANTA_CONFFILES} "${text}\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CPACK_ORVANTA_CONFFILES})
endif()
