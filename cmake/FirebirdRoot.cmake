# The Firebird root folder of the project: ${CORVINA_DIST_DIR}/firebird in
# the build, <prefix>/firebird in the install (see LayoutFirebirdRoot.cmake).
# Programs find it beside their Bin folder and point FIREBIRD at it.
set(CORVINA_FIREBIRD_ENGINE_DIR "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0"
    CACHE PATH "Folder of the system's Firebird 3 engine")
set(CORVINA_FIREBIRD_ROOT "${CORVINA_DIST_DIR}/firebird")
set(ROOT "${CORVINA_FIREBIRD_ROOT}")
set(ENGINE "${CORVINA_FIREBIRD_ENGINE_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/LayoutFirebirdRoot.cmake")
unset(ROOT)
unset(ENGINE)
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DROOT=\${CMAKE_INSTALL_PREFIX}/firebird\"
  \"-DENGINE=${CORVINA_FIREBIRD_ENGINE_DIR}\" -P \"${CMAKE_CURRENT_LIST_DIR}/LayoutFirebirdRoot.cmake\")")
