# Read by CPack for each generator: the .deb holds the FHS layout, the
# archive the folder that runs where it is unpacked.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_KV_BINARY_DIR};kelvane;system;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_KV_BINARY_DIR};kelvane;archive;/")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME "kelvane-${CPACK_PACKAGE_VERSION}-linux-x86_64")
endif()
