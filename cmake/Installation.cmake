# The installed agent keeps the build's bin layout in one folder of its own,
# <libdir>/vireline: programs, module, libraries and the files it lays on a
# machine (extension/, demo/). Everything there finds the rest beside itself,
# so the prefix can move; <bindir> holds links to the programs a user runs.
set(DOSSIER_AGENT_INSTALLE ${CMAKE_INSTALL_LIBDIR}/vireline)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# installe_dans_dossier_agent(cible...): programs and libraries into the agent's folder.
function(installe_dans_dossier_agent)
  install(TARGETS ${ARGN} RUNTIME DESTINATION ${DOSSIER_AGENT_INSTALLE}
                          LIBRARY DESTINATION ${DOSSIER_AGENT_INSTALLE})
endfunction()

# installe_lien_programme(nom): <bindir>/nom, a relative link to the program of the
# agent's folder; the program still finds its folder, since it looks through the link.
function(installe_lien_programme nom)
  file(RELATIVE_PATH cible ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/vireline/${nom})
  if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
    set(dossier ${CMAKE_INSTALL_BINDIR})
  else()
    set(dossier "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
  endif()
  install(CODE "
    set(lien \"\$ENV{DESTDIR}${dossier}/${nom}\")
    message(STATUS \"Installing: \${lien} -> ${cible}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${dossier}\")
    file(CREATE_LINK \"${cible}\" \"\${lien}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${lien}\")")
endfunction()
