// What the program and its workbook module (takeoffworkbook.cpp, the takeoff's workbooks on the
// workbook library) share: the module's file name and its one entry point. Both sides are built
// together.
#pragma once
#include <string>
#include <vector>

struct TakeoffTable;

// Found beside the program (in the build) or in its plug-in folder (installed).
#define DUCTHOST_WORKBOOK_LIBRARY "libducthost_workbook.so"
#define DUCTHOST_WORKBOOK_ENTRY "ducthostWriteTakeoffWorkbook"
// Writes the tables into a workbook at `path`; `failure` is left empty when it was written, else
// says why not.
using DucthostWriteWorkbookFn = void (*)(const std::vector<TakeoffTable>& tables, const std::string& path,
                                         std::string& failure);
