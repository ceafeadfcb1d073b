// The takeoff's items, each value taken where the host program can reach it: what the entity
// lists (fitting name, size, throat, a run's width and total length), its filed record (vanes,
// connection faces, shells, a face's corners, a flexible duct's length and radius) and the
// solid modeller (areas and volumes of bodies).
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

#include "brep/dbsol3d.h"
#include "drawing.h"
#include "entityfacts.h"
#include "exportunits.h"
#include "gi/girecord.h"
#include "recordclass.h"
#include "status.h"
#include "takeoff.h"
#include "takeoffrecords.h"
#include "text/codepage.h"

namespace {

const std::set<std::string> kTakeoffClasses = {"SAGenFitting", "SALinerFitting", "SAFace",       "TorvaDuct",
                                               "Ny3DFlex",     "Ny3DSolid",      "SAUtilityItem"};

// A number written alone (blanks around it allowed), finite.
std::optional<double> numberIn(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' ? std::optional<double>(value) : std::nullopt;
}

// The rest of the first line at or after `from` whose text, blanks and tabs passed over, starts
// with `label`; nothing when no line does.
std::optional<std::string> listedAfter(const std::string& list, const std::string& label, std::size_t from = 0)
{
    std::size_t start = from;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        const std::size_t text = list.find_first_not_of(" \t", start);
        if (text < end && list.compare(text, label.size(), label) == 0) {
            std::string value = list.substr(text + label.size(), end - text - label.size());
            if (!value.empty() && value.back() == '\r')
                value.pop_back();
            return value;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// A fitting's attribute as it lists it: the lines after its name are "Name: value".
std::optional<std::string> fittingAttribute(const std::string& list, const std::string& name)
{
    const std::size_t at = list.find("Fitting Name: ");
    if (at == std::string::npos)
        return std::nullopt;
    return listedAfter(list, name + ": ", list.find('\n', at));
}

void warn(const std::string& file, const TakeoffItem& item, const std::string& what)
{
    std::cout.flush();
    std::cerr << "ducthost: " << file << ": " << item.handle << " " << item.className << ": " << what << "\n";
}

void genFittingFacts(const AcDbEntity* ent, const std::string& file, TakeoffItem& item)
{
    const std::string list = entityListText(ent);
    item.fitting = listedName(list);
    if (auto size = fittingAttribute(list, "Size"))
        item.size = *size;
    else if (auto diameter = fittingAttribute(list, "Diameter"))
        item.size = *diameter;
    if (auto throat = fittingAttribute(list, "Throat"))
        item.throat = numberIn(*throat);
    if (auto facts = genFittingRecordFacts(ent)) {
        item.vanes = facts->vanes;
        item.connections = facts->connections;
        item.area = facts->shellArea;
    } else {
        warn(file, item, "its record does not read as a fitting's; no vanes, connections or area");
    }
}

// The run lays itself out when it is drawn, and lists the result.
void ductRunFacts(AcDbEntity* ent, AcDbDatabase* db, TakeoffItem& item)
{
    HostRecordingDraw draw(db);
    draw.recordEntity(*ent);
    const std::string list = entityListText(ent);
    if (auto width = listedAfter(list, "Duct Width:")) {
        if (auto value = numberIn(*width))
            item.size = takeoffNumberText(*value);
    }
    if (auto total = listedAfter(list, "Total length:"))
        item.length = numberIn(*total);
}

void bodyFacts(const AcDbEntity* ent, const std::string& file, TakeoffItem& item)
{
    const AcDb3dSolid* solid = AcDb3dSolid::cast(ent);
    double area = 0.0;
    double volume = 0.0;
    Acad::ErrorStatus es = solid->getArea(area);
    if (es == Acad::eOk)
        es = solid->getVolume(volume);
    if (es != Acad::eOk) {
        warn(file, item, "no area or volume (" + statusText(es) + ")");
        return;
    }
    item.area = area;
    item.volume = volume;
}

void flexFacts(const AcDbEntity* ent, const std::string& file, TakeoffItem& item)
{
    if (auto facts = flexRecordFacts(ent)) {
        item.length = facts->length;
        item.size = takeoffNumberText(facts->radius * 2.0);
    }
    double area = 0.0;
    if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(ent)) {
        const Acad::ErrorStatus es = surface->getArea(area);
        if (es == Acad::eOk)
            item.area = area;
        else
            warn(file, item, "no area (" + statusText(es) + ")");
    }
}

} // namespace

std::vector<TakeoffItem> takeoffItems(AcDbDatabase* db, const std::string& file, EntitySkips& skips)
{
    const std::string unit = drawingExportUnits(db) == HostExportUnits::kMillimetres ? "mm" : "in";
    std::vector<TakeoffItem> items;
    forEachOpenEntity(modelSpaceEntityIds(db), skips, [&](AcDbObjectId id, AcDbEntity* ent) {
        const RecordClass rc = recordClassOf(ent);
        if (kTakeoffClasses.count(rc.name) == 0)
            return;
        TakeoffItem item;
        item.file = file;
        item.handle = id.handle().asHex();
        item.className = rc.name;
        item.layer = hostWideToUtf8(entityLayer(ent));
        item.proxy = rc.proxy;
        if (!item.proxy) {
            item.unit = unit;
            if (rc.name == "SAGenFitting") {
                genFittingFacts(ent, file, item);
            } else if (rc.name == "SALinerFitting") {
                item.area = linerShellArea(ent);
            } else if (rc.name == "SAFace") {
                item.area = faceRecordArea(ent);
            } else if (rc.name == "TorvaDuct") {
                ductRunFacts(ent, db, item);
            } else if (rc.name == "Ny3DFlex") {
                flexFacts(ent, file, item);
            } else {
                bodyFacts(ent, file, item);
            }
        }
        items.push_back(std::move(item));
    });
    return items;
}
