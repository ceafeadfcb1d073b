// The viewer page: one self-contained HTML file holding the drawing in four views, what each
// entity lists, its grip and snap points, and the script that pans, zooms, picks and searches.
#pragma once
#include <ostream>
#include <string>

#include "db/dbdatabase.h"

// The page for every entity of model space, written to `out` as it is made, one view at a time.
// `title` names the drawing on the page.
void writeViewerPage(AcDbDatabase* db, const std::string& file, const std::string& title, std::ostream& out);
