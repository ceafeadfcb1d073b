// The record version that the module's classes write, taken from the CAD module's version text.
#pragma once

class CCad3DBase;

// The version number for `pszVersionText` (8 for any text the table does not know).
int FileVersionFromText(const char* pszVersionText);
// Asks `cadModule` for its version text and maps it.
int FileVersionOf(CCad3DBase& cadModule);
// The version every record of this module is written with: that of theCadModule.
int FileVersion();
