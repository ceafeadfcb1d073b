// Audit: checks a drawing's records and references and reports what is damaged.
#pragma once
#include "db/dbdatabase.h"

// Checks every live object of the database: each id in its record and its owner must name an
// object that is in the database and not erased. One problem per bad reference (the object's
// handle and class, the item, and the handle it names). Returns the number of problems added.
int hostAuditDatabase(AcDbDatabase* db, HostFileReport& report);

// Audits a drawing just read from a file, `report` holding what the reading reported: each
// damaged record is reported with class, handle and its first failing item (and kept as a
// proxy), each reference that points nowhere with the record and item that holds it, once.
void hostAuditReadDrawing(AcDbDatabase* db, HostFileReport& report);

// Reads every record of a drawing file into a database of its own and audits it as above.
Acad::ErrorStatus hostAuditDrawingFile(const char* path, HostFileReport& report);
