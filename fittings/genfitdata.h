// The geometry of a generic fitting: side tables, turning vanes, shells, connection faces and
// outline points, filled by the design application through the virtual operations below.
#pragma once
#include "core/cvector.h"
#include "core/fitconnector.h"
#include "core/nylist.h"
#include "fittings/fitmesh.h"
#include "fittings/fitvane.h"

class AcGiWorldDraw;

// The connection faces of a fitting; elements are owned by the geometry that holds the set.
class FitConnectorSet {
public:
    virtual Adesk::Int32 Entries() const;

    NyTPtrDList<NyFitConnector> list;
};

// One section of a side for BuildMeshes: its row-0 and row-1 points.
struct FitMeshSection {
    double ptRow0[3];
    double ptRow1[3];
};

// Sides of BuildMeshes are numbered 1 to 36 (entry 0 of every argument is not used).
constexpr int kFitMeshSides = 36;

class GenFitDataBase {
public:
    GenFitDataBase();
    GenFitDataBase(const GenFitDataBase& other) = default;
    GenFitDataBase& operator=(const GenFitDataBase& other) = default;

    // Own virtual operations; their order is an interface other modules are compiled against.
    // The base keeps no lists, so these do nothing here.
    virtual ~GenFitDataBase();
    virtual void AddConnector(const NyFitConnector& connector);
    virtual void AddVane(const FitVane& vane);
    virtual void Reserved(void* pArg);
    // Builds the shells from the design application's side tables: `pszKinds`, `pszTypes`
    // and `pszSkipFlags` are texts and `aiCounts` an array, all indexed 1 to 36; `aTable[i]`
    // points to the sections of side i, indexed 1 to aiCounts[i]. Every coordinate is divided
    // by `dDivisor`.
    virtual void BuildMeshes(char chSkip, const char* pszKinds, const char* pszTypes, const char* pszSkipFlags,
                             const short* aiCounts, const FitMeshSection* const* aTable, double dDivisor);

    Adesk::Int32 kind; // set by the design application; copied, not filed
    CVector aptSide1[7];
    CVector aptSide2[7];
};

class GenFitData : public GenFitDataBase {
public:
    GenFitData();
    // Deep copies of the other geometry's elements, in its order.
    GenFitData(const GenFitData& other);
    GenFitData& operator=(const GenFitData& other);

    // Deletes every vane, mesh, connector and outline point.
    ~GenFitData() override;
    void AddConnector(const NyFitConnector& connector) override;
    void AddVane(const FitVane& vane) override;
    void BuildMeshes(char chSkip, const char* pszKinds, const char* pszTypes, const char* pszSkipFlags,
                     const short* aiCounts, const FitMeshSection* const* aTable, double dDivisor) override;
    // Appends the outline point (x, y, 0).
    virtual void AddPoint(double dX, double dY);
    virtual void DrawMeshes(AcGiWorldDraw* mode);

    // Deletes every element of every list.
    void DeleteAll();
    // Replaces this geometry's side tables and lists by `source`'s, moving the elements as
    // they are (connectors keep their status word); `kind` stays. `source` is left empty.
    void TakeGeometryFrom(GenFitData& source);

    NyTPtrDList<FitVane> vanes;
    NyTPtrDList<FitMesh> meshes;
    FitConnectorSet connectors;
    NyTPtrDList<CVector> outlinePoints;
};
