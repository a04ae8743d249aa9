# The windows hold no SQL: a string literal in a window layer's source that holds a query keyword
# stops the build, naming the file and line. Queries belong in rules or data, behind a function the
# window calls. The keywords are matched in capitals, followed by what follows them in a query, so
# Spanish texts (which write them neither so nor so) never match; comment lines are not read.
#
# Included by the top CMakeLists.txt (the layers of src/), or run on its own as
#     cmake -DRAIZ=<folder holding src/> -P cmake/sin_sql_ventanas.cmake
# which fails in the same way (the build's own test plants a query there to see it refused).

set(TPV_CAPAS_VENTANAS shell company masters options documents pos utilities stats lists app)
set(TPV_SQL_EN_TEXTO
    "\"([^\"\\\\]|\\\\.)*(SELECT |INSERT INTO |UPDATE [^ ]+ SET|DELETE FROM |REPLACE INTO |CREATE (TABLE|INDEX|VIEW|TRIGGER) |DROP (TABLE|INDEX|VIEW|TRIGGER) |ALTER TABLE |PRAGMA | WHERE | FROM [^ ]+ WHERE| ORDER BY | GROUP BY |ATTACH DATABASE )")

function(tpv_sin_sql_en_ventanas raiz)
  set(hallados)
  foreach(capa ${TPV_CAPAS_VENTANAS})
    file(GLOB_RECURSE fuentes ${raiz}/src/${capa}/*.cpp ${raiz}/src/${capa}/*.h)
    foreach(f ${fuentes})
      file(STRINGS ${f} lineas REGEX "${TPV_SQL_EN_TEXTO}")
      if(NOT lineas)
        continue()
      endif()
      # Only a file with a hit is read whole, to give each hit its line number.
      file(READ ${f} contenido)
      file(RELATIVE_PATH rel ${raiz} ${f})
      foreach(l IN LISTS lineas)
        if(l MATCHES "^[ \t]*//" OR NOT l MATCHES "${TPV_SQL_EN_TEXTO}")
          continue()
        endif()
        string(FIND "${contenido}" "${l}" lugar)
        string(SUBSTRING "${contenido}" 0 ${lugar} antes)
        string(REGEX MATCHALL "\n" saltos "${antes}")
        list(LENGTH saltos numero)
        math(EXPR numero "${numero} + 1")
        string(STRIP "${l}" l)
        string(APPEND hallados "\n  ${rel}:${numero}: ${l}")
      endforeach()
    endforeach()
  endforeach()
  if(hallados)
    message(FATAL_ERROR "SQL in a window (move the query to rules or data, behind a function the window calls):${hallados}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND RAIZ)
  tpv_sin_sql_en_ventanas(${RAIZ})
endif()
