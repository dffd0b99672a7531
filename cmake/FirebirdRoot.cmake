# Lays out the Firebird root folder of the installation in ${CORVINA_DIST_DIR}/firebird:
# firebird.conf with ServerMode = SuperClassic (several programs share one
# embedded database file), links to the system engine's plugins/, lib/, UDF/,
# firebird.msg and plugins.conf, and a real copy of intl/ (the engine does
# not find its character sets through a linked intl/ folder).
set(CORVINA_FIREBIRD_ENGINE_DIR "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0"
    CACHE PATH "Folder of the system's Firebird 3 engine")
set(CORVINA_FIREBIRD_ROOT "${CORVINA_DIST_DIR}/firebird")

if(NOT EXISTS "${CORVINA_FIREBIRD_ENGINE_DIR}/plugins")
  message(WARNING "No Firebird engine in ${CORVINA_FIREBIRD_ENGINE_DIR}; the embedded database will not work")
else()
  file(MAKE_DIRECTORY "${CORVINA_FIREBIRD_ROOT}/intl")
  foreach(item plugins lib UDF firebird.msg plugins.conf)
    if(EXISTS "${CORVINA_FIREBIRD_ENGINE_DIR}/${item}" AND NOT EXISTS "${CORVINA_FIREBIRD_ROOT}/${item}")
      file(CREATE_LINK "${CORVINA_FIREBIRD_ENGINE_DIR}/${item}" "${CORVINA_FIREBIRD_ROOT}/${item}" SYMBOLIC)
    endif()
  endforeach()
  file(GLOB _fb_intl "${CORVINA_FIREBIRD_ENGINE_DIR}/intl/*")
  file(COPY ${_fb_intl} DESTINATION "${CORVINA_FIREBIRD_ROOT}/intl" FOLLOW_SYMLINK_CHAIN)
  file(WRITE "${CORVINA_FIREBIRD_ROOT}/firebird.conf"
    "# Firebird settings of Corvina: one engine per process sharing the database files.\n"
    "ServerMode = SuperClassic\n")
endif()
