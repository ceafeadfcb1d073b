// The viewer page: one self-contained HTML file holding the drawing in four views, what each
// entity lists, its grip and snap points, and the script that pans, zooms, picks and searches.
#pragma once
#include <string>

#include "db/dbdatabase.h"

// The page for every entity of model space. `title` names the drawing on the page.
std::string viewerPage(AcDbDatabase* db, const std::string& file, const std::string& title);
