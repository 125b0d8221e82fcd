# Warnings for our own targets; third-party headers come in as system headers.
function(avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                          -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                          -Wformat=2 -Werror=return-type)
endfunction()
