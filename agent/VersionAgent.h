#pragma once
// The agent's version: what it tells the module (ServiceHote::DonneVersionAgent)
// and what --version prints.

constexpr const char* kNomAgent = "vireline-agent";
constexpr const char* kVersionAgent = "11.0";
