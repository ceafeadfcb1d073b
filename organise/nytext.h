// The tag text entity.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class NyText : public AcDbText {
    NY_DECLARE_MEMBERS(NyText)

public:
    NyText();
    ~NyText() override;
};
