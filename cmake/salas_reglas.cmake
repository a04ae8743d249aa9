# The rooms of src/rules, lowest first. A module of a room includes only headers of its own room
# or of the rooms before it, so no room uses one that stands above it and no two use each other;
# every file of src/rules lies in one of them. src/rules/README.md says what each room holds.
#
# Included by the top CMakeLists.txt, or run on its own as
#     cmake -DRAIZ=<folder holding src/> -P cmake/salas_reglas.cmake
# which fails in the same way (the build's own test plants a wrong include to see it refused).

set(TPV_SALAS_REGLAS numeros documentos existencias tesoreria impresos maestros busqueda operaciones caja
    informes etiquetas_banco contabilidad)

function(tpv_salas_reglas raiz)
  set(hallados)
  file(GLOB_RECURSE fuentes ${raiz}/src/rules/*.cpp ${raiz}/src/rules/*.h)
  foreach(f ${fuentes})
    file(RELATIVE_PATH rel ${raiz}/src/rules ${f})
    if(NOT rel MATCHES "^([a-z_0-9]+)/[^/]+$")
      string(APPEND hallados "\n  src/rules/${rel}: outside the rooms (${TPV_SALAS_REGLAS})")
      continue()
    endif()
    set(sala ${CMAKE_MATCH_1})
    list(FIND TPV_SALAS_REGLAS ${sala} rango)
    if(rango LESS 0)
      string(APPEND hallados "\n  src/rules/${rel}: src/rules/${sala} is no room (${TPV_SALAS_REGLAS})")
      continue()
    endif()
    file(STRINGS ${f} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*\"rules/[^\"]+\"")
    foreach(l ${lineas})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"rules/([^\"]+)\".*" "\\1" inc "${l}")
      if(NOT inc MATCHES "^([a-z_0-9]+)/[^/]+$")
        string(APPEND hallados "\n  src/rules/${rel}: includes rules/${inc}, outside the rooms")
        continue()
      endif()
      list(FIND TPV_SALAS_REGLAS ${CMAKE_MATCH_1} rango_otra)
      if(rango_otra GREATER rango)
        string(APPEND hallados "\n  src/rules/${rel}: includes rules/${inc}, of a room above src/rules/${sala}")
      elseif(rango_otra LESS 0)
        string(APPEND hallados "\n  src/rules/${rel}: includes rules/${inc}, of no room")
      endif()
    endforeach()
  endforeach()
  if(hallados)
    message(FATAL_ERROR "The rooms of src/rules (a room uses only itself and the rooms before it):${hallados}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND RAIZ)
  tpv_salas_reglas(${RAIZ})
endif()
