// What an entity says about itself on the command line: its list text, and the name it lists.
#pragma once
#include <string>

class AcDbEntity;

// What the entity's list prints, as UTF-8.
std::string entityListText(const AcDbEntity* ent);
// The name a list text gives ("Fitting Name: ..."), or empty when it names none.
std::string listedName(const std::string& listText);
