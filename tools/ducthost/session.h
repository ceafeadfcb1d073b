// One run of the host program: the plug-ins it loaded, the drawings it opened, and their
// orderly release (drawings first, while the plug-ins' code is still mapped).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/dbdatabase.h"

class HostSession {
public:
    HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;
    // Deletes every drawing, then unloads every plug-in (kUnloadAppMsg; unmapped only when it
    // unlocked itself). Objects of plug-in classes must go while their code is mapped.
    ~HostSession();

    // Loads the enabler (unless told not to) and the extra plug-ins. On failure returns false
    // with one line naming the file and what is wrong.
    bool start(bool loadEnabler, const std::vector<std::string>& extraPlugins, std::string& error);

    // Reads a drawing and makes it the working database; "-" reads standard input. Throws
    // UserError naming the file when it is missing or not a drawing. The session owns the
    // database.
    AcDbDatabase* openDrawing(const std::string& path);
    // What reading a drawing the session opened reported (damaged records, a checksum that did
    // not match), kept while it is open so that audit need not read the file a second time.
    const HostFileReport& readReport(const AcDbDatabase* db) const;
    // The file to read for a drawing argument: "-" is standard input, taken once into an
    // unnamed file that lives as long as the session.
    std::string inputPath(const std::string& path);
    // inputPath, checked to be a readable file; throws UserError naming the argument when not.
    std::string readablePath(const std::string& path);
    // Deletes one drawing the session opened (commands that go over many files).
    void closeDrawing(AcDbDatabase* db);
    // The process ends with the session: the drawings still open are left to the system then
    // instead of freed object by object (a tenth of opening them). Builds with the address
    // sanitizer free them still, for its leak check.
    void endsWithProcess() { m_endsWithProcess = true; }
    // A new empty drawing (model space, dictionaries, standard style) made the working database.
    AcDbDatabase* newDrawing();

    // The folder of the running program, where the enabler, designapp and the picture and
    // workbook modules are built (installed, they are in the plug-in folder beside it).
    static std::string programFolder();
    static std::string enablerPath();
    static std::string designAppPath();
    static std::string picturesModulePath();
    static std::string workbookModulePath();

private:
    void closeDrawings();

    std::vector<std::unique_ptr<AcDbDatabase>> m_drawings;
    std::map<const AcDbDatabase*, HostFileReport> m_readReports;
    int m_stdinCopy = -1;
    bool m_endsWithProcess = false;
};

// How messages name a drawing or output argument: "-" is "standard input" or "standard output".
std::string inputName(const std::string& path);
// How messages name a drawing the session opened: its argument, as inputName gives it.
std::string drawingName(const AcDbDatabase* db);
