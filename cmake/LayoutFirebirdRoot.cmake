# cmake -DROOT=<folder> -DENGINE=<system engine folder> -P LayoutFirebirdRoot.cmake
# Lays out a Firebird root folder: firebird.conf with ServerMode = SuperClassic
# (several programs share one embedded database file) and the page cache and
# sort memory of each attachment (SuperClassic's own defaults, 256 pages and
# 8 MB, make a registry calculation write its index pages out again and again;
# 8192 pages of 8 KB are 64 MB per attachment), links to the engine's
# plugins/, lib/, UDF/, firebird.msg and plugins.conf, and a real copy of
# intl/ (the engine does not find its character sets through a linked intl/).
if(NOT EXISTS "${ENGINE}/plugins")
  message(WARNING "No Firebird engine in ${ENGINE}; the embedded database will not work")
  return()
endif()
file(MAKE_DIRECTORY "${ROOT}/intl")
foreach(item plugins lib UDF firebird.msg plugins.conf)
  if(EXISTS "${ENGINE}/${item}" AND NOT EXISTS "${ROOT}/${item}")
    file(CREATE_LINK "${ENGINE}/${item}" "${ROOT}/${item}" SYMBOLIC)
  endif()
endforeach()
file(GLOB _intl "${ENGINE}/intl/*")
file(COPY ${_intl} DESTINATION "${ROOT}/intl" FOLLOW_SYMLINK_CHAIN)
file(WRITE "${ROOT}/firebird.conf"
  "# Firebird settings of Corvina: one engine per process sharing the database files.\n"
  "ServerMode = SuperClassic\n"
  "DefaultDbCachePages = 8192\n"
  "TempCacheLimit = 268435456\n")
