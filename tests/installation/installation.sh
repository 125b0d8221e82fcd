#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves that prefix elsewhere, then runs
# the installed agent from its link on a fresh demo machine: what it loads, reads
# and writes into the machine must come from the moved prefix, never from the
# build folder nor from where it was installed.
#   installation.sh CMAKE BUILD_FOLDER TEST_FOLDER LIBDIR BINDIR
set -euo pipefail
cmake=$1 construction=$2 essai=$3 libdir=$4 bindir=$5

echec() {
  echo "ÉCHEC : $*" >&2
  exit 1
}

rm -rf "$essai"
mkdir -p "$essai"
"$cmake" --install "$construction" --prefix "$essai/prefixe" >"$essai/installation.txt" ||
  echec "cmake --install a fini avec le code $? : $(cat "$essai/installation.txt")"
mv "$essai/prefixe" "$essai/deplace"
prefixe=$(realpath "$essai/deplace")
dossier=$prefixe/$libdir/vireline

for programme in vireline-agent client-messagerie; do
  [ "$(realpath "$prefixe/$bindir/$programme")" = "$dossier/$programme" ] ||
    echec "$bindir/$programme ne mène pas à $dossier/$programme"
done

unset VIRELINE_MACHINE LD_LIBRARY_PATH
# Each library of the agent's folder is taken from that folder, and nothing is missing.
for fichier in "$dossier"/vireline-agent "$dossier"/client-messagerie "$dossier"/*.so; do
  dependances=$(ldd "$fichier") || echec "ldd $fichier a fini avec le code $?"
  ! grep -F "not found" <<<"$dependances" || echec "$fichier : bibliothèque introuvable"
  while read -r nom _ chemin _; do
    if [ -e "$dossier/$nom" ] && [ "$(realpath "$chemin")" != "$dossier/$nom" ]; then
      echec "$fichier prend $nom dans $chemin"
    fi
  done < <(grep -F '=>' <<<"$dependances")
done

export XDG_DATA_HOME=$essai/donnees XDG_RUNTIME_DIR=$essai/execution
mkdir -m 700 "$XDG_RUNTIME_DIR"
machine=$XDG_DATA_HOME/vireline/machine-demo
cd "$essai"
"$prefixe/$bindir/vireline-agent" list >sortie.txt 2>erreurs.txt ||
  echec "vireline-agent list a fini avec le code $? : $(cat erreurs.txt)"

contient() {
  local texte
  texte=$(<"$1")
  [[ $texte == *"$2"* ]] || echec "$1 ne contient pas « $2 » : $texte"
}
contient erreurs.txt "Machine de démonstration créée : $machine"
# The versions come from the installed clients' executables and connector packages.
contient sortie.txt 'Thunderbird (Thunderbird.Multiversions.x86)
  État : connecteur non ajouté
  À faire : ajoutez le connecteur avec « add Thunderbird »
  Emplacement : C:\Program Files\Mozilla Thunderbird
  Version : 91
'
contient sortie.txt 'Postbox (Postbox.Multiversions.x86)
  État : connecteur non ajouté
  À faire : ajoutez le connecteur avec « add Postbox »
  Emplacement : C:\Program Files\Postbox
  Version : 7
'
contient sortie.txt '  Version du connecteur : 3.2.0
'
# Each client's executable starts the installed stand-in.
for application in thunderbird postbox; do
  contient "$machine/programmes.json" "
    \"$dossier/client-messagerie\",
    \"--application\",
    \"$application\"
  ]"
done
"$prefixe/$bindir/client-messagerie" --machine "$machine" --application thunderbird demarre >client.txt ||
  echec "client-messagerie demarre a fini avec le code $?"
contient "$machine/bureau.json" '"executable": "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"'
