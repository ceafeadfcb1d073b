// An entity's list text caught from the command line, and the name read from it.
#include "entityfacts.h"

#include "db/dbentity.h"
#include "ed/ed.h"

namespace {

// Sends the command line to a string for the life of the guard.
class CommandLineCapture {
public:
    explicit CommandLineCapture(std::string& text)
    {
        hostSetCommandLineSink([&text](const std::string& utf8) { text += utf8; });
    }
    ~CommandLineCapture() { hostResetCommandLineSink(); }
    CommandLineCapture(const CommandLineCapture&) = delete;
    CommandLineCapture& operator=(const CommandLineCapture&) = delete;
};

} // namespace

std::string entityListText(const AcDbEntity* ent)
{
    std::string text;
    const CommandLineCapture capture(text);
    ent->list();
    return text;
}

std::string listedName(const std::string& listText)
{
    static const std::string kLabel = "Fitting Name: ";
    const std::size_t at = listText.find(kLabel);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = at + kLabel.size();
    const std::size_t end = listText.find_first_of("\r\n", begin);
    return listText.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<AcGePoint3d> entityGripPoints(const AcDbEntity* ent)
{
    AcGePoint3dArray grips;
    AcDbIntArray osnapModes;
    AcDbIntArray geomIds;
    std::vector<AcGePoint3d> points;
    if (ent->getGripPoints(grips, osnapModes, geomIds) == Acad::eOk)
        for (int i = 0; i < grips.length(); ++i)
            points.push_back(grips[i]);
    return points;
}

std::vector<AcGePoint3d> entitySnapPoints(const AcDbEntity* ent, AcDb::OsnapMode mode)
{
    AcGePoint3dArray snaps;
    AcDbIntArray geomIds;
    std::vector<AcGePoint3d> points;
    // The int-marker form, as the editor asks: the host's base forwards it to the wide-marker form.
    const int selectionMarker = 0;
    if (ent->getOsnapPoints(mode, selectionMarker, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin, AcGeMatrix3d::kIdentity,
                            snaps, geomIds) == Acad::eOk)
        for (int i = 0; i < snaps.length(); ++i)
            points.push_back(snaps[i]);
    return points;
}
