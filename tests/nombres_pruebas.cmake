# Test names are English sentences, as the comments are. Run as a script over a folder of tests
# (-DCARPETA=...): it fails naming each test (TEST, TEST_F, TEST_P) or instantiation
# (INSTANTIATE_TEST_SUITE_P) whose name gives Spanish away: a letter outside ASCII, a first word
# that is a Spanish article or preposition, or two Spanish function words anywhere. One such
# word alone is let through, since an English name may hold one of the program's own identifiers
# ("EsFicheroOnlyForExistingFiles"); suite names are the program's own nouns and are not read.
# It cannot tell a terse Spanish name of content words alone ("Teclas"): review still reads names.
cmake_minimum_required(VERSION 3.20)
if(NOT CARPETA)
  message(FATAL_ERROR "usage: cmake -DCARPETA=<folder of tests> -P nombres_pruebas.cmake")
endif()

set(primeras El La Los Las Un Una Unos Unas Cada Sin Con Lo Al Se Su Sus Ni Como Cuando Salvo Segun Hasta
    De Del Que Para Por Solo)
set(enlaces De Del Que El La Los Las Un Una Unos Unas Se Y Su Sus Al Por Para Cada Sin Con Lo Ni Es Como Segun
    Hasta Cuando Salvo)
set(blanco "[ \t\r\n]*")

file(GLOB_RECURSE ficheros "${CARPETA}/*.cpp" "${CARPETA}/*.h")
list(SORT ficheros)
set(malos "")
foreach(fichero IN LISTS ficheros)
  file(READ "${fichero}" texto)
  string(REGEX MATCHALL "(TEST|TEST_F|TEST_P)${blanco}\\(${blanco}[A-Za-z0-9_]+${blanco},${blanco}[^] \t\r\n,);[]+"
         pruebas "${texto}")
  string(REGEX MATCHALL "INSTANTIATE_TEST_SUITE_P${blanco}\\(${blanco}[^] \t\r\n,);[]+" instancias "${texto}")
  set(nombres "")
  foreach(m IN LISTS pruebas)
    string(REGEX REPLACE ".*,${blanco}" "" nombre "${m}")
    list(APPEND nombres "${nombre}")
  endforeach()
  foreach(m IN LISTS instancias)
    string(REGEX REPLACE "^INSTANTIATE_TEST_SUITE_P${blanco}\\(${blanco}" "" nombre "${m}")
    list(APPEND nombres "${nombre}")
  endforeach()
  file(RELATIVE_PATH relativo "${CARPETA}" "${fichero}")
  foreach(nombre IN LISTS nombres)
    string(REGEX REPLACE "^DISABLED_" "" limpio "${nombre}")
    set(motivo "")
    if(limpio MATCHES "[^A-Za-z0-9_]")
      set(motivo "a letter outside ASCII")
    else()
      string(REGEX MATCHALL "[A-Z][a-z0-9]*" palabras "${limpio}")
      set(cuantas 0)
      foreach(p IN LISTS palabras)
        if(p IN_LIST enlaces)
          math(EXPR cuantas "${cuantas} + 1")
        endif()
      endforeach()
      list(LENGTH palabras total)
      if(total GREATER 0)
        list(GET palabras 0 primera)
        if(primera IN_LIST primeras)
          set(motivo "it starts with \"${primera}\"")
        endif()
      endif()
      if(NOT motivo AND cuantas GREATER_EQUAL 2)
        set(motivo "${cuantas} Spanish function words")
      endif()
    endif()
    if(motivo)
      list(APPEND malos "  ${relativo}: ${nombre} (${motivo})")
    endif()
  endforeach()
endforeach()

if(malos)
  list(JOIN malos "\n" lista)
  message(FATAL_ERROR "Test names read as Spanish; name each in English, as a sentence that says the "
                      "behaviour:\n${lista}")
endif()
