# Run by CPack once the package's files are staged: lists those under /etc
# as the package's conffiles, so that dpkg keeps an administrator's changes.
file(GLOB_RECURSE etc_files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/etc/*)
if(etc_files)
  list(SORT etc_files)
  list(TRANSFORM etc_files PREPEND /)
  list(JOIN etc_files "\n" text)
  file(WRITE ${CPACK_ORVANTA_CONFFILES} "${text}\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CPACK_ORVANTA_CONFFILES})
endif()
