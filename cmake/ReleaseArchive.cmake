# The release archive: the portable folder as one .tar.gz with a single top folder, so that
# unpacking it anywhere gives Ombrel-mini/ with the editor, the launcher and their files.
# Build it with scripts/package (or: cpack --config build/CPackConfig.cmake).
set(OMBREL_ARCHIVE_TOP Ombrel-mini)

install(TARGETS Ombrel-mini launcher RUNTIME DESTINATION ${OMBREL_ARCHIVE_TOP})
# jdk.ini is left out on purpose: the pupil's settings window writes it, and without it the
# editor uses the system's JDK or a jdk/ folder put beside it.
install(FILES
  ${CMAKE_SOURCE_DIR}/ide/resources/Ombrel.png
  ${CMAKE_SOURCE_DIR}/ide/resources/key_java.ini
  ${CMAKE_SOURCE_DIR}/ide/resources/README.txt
  ${CMAKE_SOURCE_DIR}/LICENSE
  ${OMBREL_CHECKER_JAR}
  ${OMBREL_STEPPER_JAR}
  DESTINATION ${OMBREL_ARCHIVE_TOP})

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME Ombrel-mini)
set(CPACK_PACKAGE_VERSION 1.9.99)
set(CPACK_PACKAGE_FILE_NAME Ombrel-mini-1.9.99-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Debug information stays in the build folder; the pupil's copy needs none.
set(CPACK_STRIP_FILES ON)
# Taken before include(CPack), which leaves its source-package name behind in these variables.
set(OMBREL_ARCHIVE ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.tar.gz)
include(CPack)
