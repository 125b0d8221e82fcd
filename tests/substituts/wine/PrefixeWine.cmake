# The Wine prefix of a test run: ACTION=cree makes a fresh one and waits until
# Wine has finished writing it; ACTION=arrete stops its server and waits for it.
# Without Wine there is nothing to do, and the tests say they are skipped.
if(NOT EXISTS "${WINE64}" OR NOT EXISTS "${WINESERVER}")
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "wine64 ou wineserver absent, et CI est défini : scripts/prepare wine")
  endif()
  message(STATUS "wine64 absent : rien à préparer")
  return()
endif()

if(ACTION STREQUAL "cree")
  # A server left by an interrupted run would keep the old prefix open.
  execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
  file(REMOVE_RECURSE ${PREFIXE})
  file(MAKE_DIRECTORY ${PREFIXE})
  execute_process(COMMAND ${WINE64} wineboot -i RESULT_VARIABLE resultat OUTPUT_QUIET ERROR_QUIET TIMEOUT 240)
  if(NOT resultat EQUAL 0)
    message(FATAL_ERROR "wineboot -i dans ${PREFIXE} : ${resultat}")
  endif()
  execute_process(COMMAND ${WINESERVER} -w RESULT_VARIABLE resultat TIMEOUT 60)
elseif(ACTION STREQUAL "arrete")
  execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
  execute_process(COMMAND ${WINESERVER} -w RESULT_VARIABLE resultat TIMEOUT 30)
else()
  message(FATAL_ERROR "ACTION=cree ou ACTION=arrete")
endif()
