# The Windows build's packages, both built with the programs when the tools are here:
# tessvar-VERSION-win64.zip (portable: the programs and the README in one folder) and
# tessvar-VERSION-setup.exe (the NSIS installer of data/windows/tessvar.nsi).
if(NOT TARGET tessvar)
  return()
endif()
set(tessvar_package_stem ${PROJECT_BINARY_DIR}/tessvar-${PROJECT_VERSION})
set(tessvar_package_programs $<TARGET_FILE:tessvar>)
set(tessvar_nsis_ffp "")
if(TARGET ffp)
  list(APPEND tessvar_package_programs $<TARGET_FILE:ffp>)
  set(tessvar_nsis_ffp -DFFP_EXE=$<TARGET_FILE:ffp>)
endif()

set(tessvar_zip_folder ${PROJECT_BINARY_DIR}/portable/tessvar-${PROJECT_VERSION})
add_custom_command(OUTPUT ${tessvar_package_stem}-win64.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/portable
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tessvar_zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${tessvar_package_programs} ${PROJECT_SOURCE_DIR}/README.md
          ${tessvar_zip_folder}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/portable
          ${CMAKE_COMMAND} -E tar cf ${tessvar_package_stem}-win64.zip --format=zip
          tessvar-${PROJECT_VERSION}
  DEPENDS ${tessvar_package_programs} ${PROJECT_SOURCE_DIR}/README.md
  COMMENT "Packing the portable zip")
add_custom_target(windows_zip ALL DEPENDS ${tessvar_package_stem}-win64.zip)

find_program(TESSVAR_MAKENSIS makensis)
if(TESSVAR_MAKENSIS)
  set(tessvar_nsi ${PROJECT_SOURCE_DIR}/data/windows/tessvar.nsi)
  add_custom_command(OUTPUT ${tessvar_package_stem}-setup.exe
    COMMAND ${TESSVAR_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
            -DTESSVAR_EXE=$<TARGET_FILE:tessvar> ${tessvar_nsis_ffp}
            -DREADME=${PROJECT_SOURCE_DIR}/README.md
            -DOUTFILE=${tessvar_package_stem}-setup.exe ${tessvar_nsi}
    DEPENDS ${tessvar_package_programs} ${tessvar_nsi} ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "Building the installer with NSIS")
  add_custom_target(windows_installer ALL DEPENDS ${tessvar_package_stem}-setup.exe)
else()
  message(STATUS "makensis not found: no Windows installer (Debian package nsis)")
endif()
