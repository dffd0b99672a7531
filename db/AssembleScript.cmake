# cmake -DOUTPUT=<file> -DPARTS=<a.sql;b.sql...> -P AssembleScript.cmake
# Joins the metadata parts in the given order into one script.
set(text "")
foreach(part IN LISTS PARTS)
  get_filename_component(name "${part}" NAME)
  file(READ "${part}" body)
  string(APPEND text "-- ${name}\n${body}\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
