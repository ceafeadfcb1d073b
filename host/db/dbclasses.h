// Registration of the database's own runtime classes in the class dictionary.
#pragma once

// Registers every host database class with its parent, DXF name and creation function (the
// runtime calls it once, when the class dictionary is first used).
void hostRegisterDbClasses();
