#pragma once
// The agent's diagnostic object for a report sent to support: integrations that
// recognise it also gather files for it.

#include "DiagnosticDeBase.h"

class PARTAGE_AGENT DiagnosticCorvikInfos : public DiagnosticDeBase {
public:
    ~DiagnosticCorvikInfos() override;
};

inline DiagnosticCorvikInfos::~DiagnosticCorvikInfos() = default;
