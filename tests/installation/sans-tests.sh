#!/usr/bin/env bash
# Configures the sources with BUILD_TESTING=OFF while GoogleTest cannot be found:
# the configuration must pass, and the build must hold the agent but no test.
#   sans-tests.sh CMAKE GENERATOR SOURCES TEST_FOLDER
set -euo pipefail
cmake=$1 generateur=$2 sources=$3 essai=$4

echec() {
  echo "ÉCHEC : $*" >&2
  exit 1
}

rm -rf "$essai"
"$cmake" -S "$sources" -B "$essai" -G "$generateur" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$essai.txt" 2>&1 ||
  echec "la configuration sans les tests a fini avec le code $? : $(cat "$essai.txt")"
cibles=$("$cmake" --build "$essai" --target help) || echec "la liste des cibles a fini avec le code $?"
grep -qx "vireline-agent: phony" <<<"$cibles" || echec "la cible vireline-agent manque : $cibles"
! grep -E "^(test|Tests[A-Za-z]*|SoutienTests): " <<<"$cibles" || echec "des tests sont construits"
rm -rf "$essai" "$essai.txt"
