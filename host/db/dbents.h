// The host's own entity classes: points, faces, lines, circles, ellipses, lightweight polylines,
// splines, texts and leaders.
#pragma once
#include <string>
#include <vector>
#include "db/dbentity.h"

// Declares the geometric entities a drawing holds, with each definition kept in private fields
// behind accessors. Points, faces and texts derive straight from AcDbEntity; the rest go through
// AcDbCurve, which adds closure, plane, parameter and sampling queries. Apart from AcDbCurve,
// every class overrides the same set for filing, drawing, grips, object snaps, transforming and
// listing, so code holding a base pointer can treat them alike. Curve queries work together:
// getStartParam and getEndParam give the range that getPointAtParam understands. AcDbSpline is
// named early because AcDbCurve::getSpline mentions it before its definition.
class AcDbSpline;

namespace AcDb {
// Unscoped, so the enumerators land directly in namespace AcDb. That is why the middle value of
// the vertical enum needs a different name, kTextVertMid: two enums in one namespace cannot both
// define kTextMid.
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
} // namespace AcDb

// Not a curve, so it offers no parameter range or end points. The normal and thickness are stored
// beside the position.
class AcDbPoint : public AcDbEntity {
public:
    // Declares the run-time class support. It needs a matching define macro in one source file, as
    // ACRX_DEFINE_MEMBERS_HOST(AcDbArc) does for the arc.
    ACRX_DECLARE_MEMBERS(AcDbPoint);
    AcDbPoint();
    // explicit keeps a bare coordinate from being turned silently into an entity where an
    // AcDbPoint is expected.
    explicit AcDbPoint(const AcGePoint3d& position);
    ~AcDbPoint() override;
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& v);
    double thickness() const;
    Acad::ErrorStatus setThickness(double t);
    // Filed values are found by position, not by name, so this must read the fields in exactly the
    // order and types that dwgOutFields writes. Change the two together.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    // An override hides the base class's other overloads of the same name. The using-declaration
    // that follows brings them back; without it, calls to them on an AcDbPoint would not compile.
    // The same pairing recurs in the classes below.
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;

private:
    AcGePoint3d m_ptPosition;
    // World +Z by default, so a new point's plane is parallel to the world XY plane.
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
    double m_dThickness = 0.0;
};

// A three- or four-sided face with per-edge visibility.
class AcDbFace : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbFace);
    AcDbFace();
    // The fourth point has no default, so a three-sided face must still supply pt3. The visibility
    // flags can be left out from the right; omitted edges are visible.
    AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3,
             Adesk::Boolean e0vis = true, Adesk::Boolean e1vis = true, Adesk::Boolean e2vis = true,
             Adesk::Boolean e3vis = true);
    ~AcDbFace() override;
    // Only 0 to 3 name a vertex, the extent of m_pts. The point comes back by reference because
    // the return value carries the status, which callers should test first.
    Acad::ErrorStatus getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const;
    Acad::ErrorStatus setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point);
    Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const;
    // Showing and hiding are separate calls that each concern a single edge, so changing all four
    // takes four calls.
    Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 index);
    Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 index);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;

private:
    // Fixed at four entries whatever the shape of the face, so there is no vertex count to keep in
    // step.
    AcGePoint3d m_pts[4];
    // Indexed like the edge methods, 0 to 3. All true, so a default-constructed face starts with
    // every edge visible.
    bool m_bEdgeVisible[4] = {true, true, true, true};
};

// Curves: the common queries of lines, arcs, circles, ellipses, polylines and splines.
class AcDbCurve : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbCurve);
    AcDbCurve();
    ~AcDbCurve() override;
    // Not pure, so a curve may keep the base answer: AcDbLine, AcDbArc and AcDbLeader do not
    // override it.
    virtual Adesk::Boolean isClosed() const;
    virtual Adesk::Boolean isPlanar() const;
    // Overridden by the same four classes that override isPlanar to return true: circle, arc,
    // ellipse and polyline. A new planar curve should override both, so that the two answers
    // agree.
    virtual Acad::ErrorStatus getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const;
    // The meaning of a parameter differs by class: an angle for an arc, a segment count for a
    // leader. Generic code should take the range from this and getEndParam and not assume it
    // starts at 0.
    virtual Acad::ErrorStatus getStartParam(double& param) const;
    virtual Acad::ErrorStatus getEndParam(double& param) const;
    // Only AcDbLine and AcDbPolyline override the two end-point queries; the other curves here
    // answer through the base implementation.
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    // Every concrete curve here overrides this together with both parameter limits. Changing how
    // one class measures its parameter means changing all three.
    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    // A sampled polyline of the curve (what regions, sweeps and writers use); 2 to
    // kMaxSamplePoints points.
    static constexpr int kMaxSamplePoints = 1 << 20;
    // The upper limit, 1 << 20, is 1,048,576 points, or about 25 MB at three doubles a point. Only
    // AcDbSpline replaces this version.
    virtual Acad::ErrorStatus getSamplePoints(int numSample, AcGePoint3dArray& points) const;
    // Returns through a reference to a pointer, for which the forward declaration is enough. No
    // class here overrides it, so a curve's spline form comes from the base implementation.
    virtual Acad::ErrorStatus getSpline(AcDbSpline*& spline) const;
};

// Two world points are the whole definition: no normal or thickness is stored, and the planar
// queries are left to the base class.
class AcDbLine : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbLine);
    AcDbLine();
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    ~AcDbLine() override;
    AcGePoint3d startPoint() const;
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& pt);
    AcGePoint3d endPoint() const;
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& pt);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    // The indices refer to positions in the list getGripPoints builds, so reordering the grips
    // there would make this move the wrong end. Only lines and polylines override it here.
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    using AcDbEntity::moveGripPointsAt;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    // The virtual, status-returning counterpart of startPoint(), for callers that hold only an
    // AcDbCurve. It and getEndPoint should agree with the plain accessors.
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

private:
    AcGePoint3d m_ptStart;
    AcGePoint3d m_ptEnd;
};

// A full circle, with no angles to store. Unlike AcDbArc it has no thickness either.
class AcDbCircle : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbCircle);
    AcDbCircle();
    // The normal comes before the radius, as in the longer AcDbArc constructor.
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    ~AcDbCircle() override;
    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& pt);
    double radius() const;
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& v);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    // One radius is all the class can hold, so a transform that scales the circle's plane
    // unequally has no result this class can represent.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    // Constant because a circle has no angles that could leave it open; the ellipse, which has
    // them, must work its answer out.
    Adesk::Boolean isClosed() const override { return true; }
    Adesk::Boolean isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;

private:
    AcGePoint3d m_ptCenter;
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
    // Zero until a constructor, setRadius or filing supplies a value, so a default-constructed
    // circle has no extent.
    double m_dRadius = 0.0;
};

// A circular arc: anticlockwise about its normal from the start to the end angle, angles
// measured in the arc's object coordinate system (the arbitrary-axis rule of its normal).
class AcDbArc : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbArc);
    AcDbArc();
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);
    ~AcDbArc() override;
    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& pt);
    double radius() const;
    Acad::ErrorStatus setRadius(double r);
    double startAngle() const;
    Acad::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Acad::ErrorStatus setEndAngle(double angle);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& v);
    double thickness() const;
    Acad::ErrorStatus setThickness(double t);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    Adesk::Boolean isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const override;
    // The parameter is the angle, from the start angle to the end angle (above it when the arc
    // passes angle 0).
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    // The geometry as an arc of the geometry library (reference vector: the object x axis).
    AcGeCircArc3d getArc() const;
    double sweep() const;

private:
    AcGePoint3d m_ptCenter;
    // Must stay a unit vector: the object axes are derived from it and it is handed on as it
    // stands for drawing.
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
    double m_dRadius = 0.0;
    // Both angles are kept normalised by the constructors, setters, filing and transformBy. m_dEnd
    // may be the smaller one, and equal values stand for a full turn, not an empty arc.
    double m_dStart = 0.0;
    double m_dEnd = 0.0;
    double m_dThickness = 0.0;
};

class AcDbEllipse : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbEllipse);
    AcDbEllipse();
    // radiusRatio = minor / major; angles in radians from the major axis.
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startAngle = 0.0, double endAngle = kAcGeTwoPi);
    ~AcDbEllipse() override;
    AcGePoint3d center() const;
    AcGeVector3d normal() const;
    AcGeVector3d majorAxis() const;
    AcGeVector3d minorAxis() const;
    double radiusRatio() const;
    // Keeps the major axis; 0 < ratio <= 1.
    Acad::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const;
    double endAngle() const;
    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                          double radiusRatio, double startAngle = 0.0, double endAngle = kAcGeTwoPi);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Adesk::Boolean isClosed() const override;
    Adesk::Boolean isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const override;
    // The parameter is the angle of the ellipse's parametric form from the major axis.
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;

private:
    AcGePoint3d m_ptCenter;
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
    // Carries length as well as direction: the length is the major radius. With the other
    // defaults, a new ellipse is a full circle of radius 1 around +Z.
    AcGeVector3d m_vecMajor{1.0, 0.0, 0.0};
    double m_dRatio = 1.0;
    double m_dStart = 0.0;
    double m_dEnd = kAcGeTwoPi;
};

// Lightweight polyline: 2-D vertices with bulges at an elevation in the plane of its normal.
class AcDbPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbPolyline);
    // Test segType before calling getLineSegAt or getArcSegAt, because a segment has only one of
    // the two forms, and some have neither.
    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
    AcDbPolyline();
    // explicit stops a plain number from being converted to a polyline.
    explicit AcDbPolyline(unsigned int numVerts);
    ~AcDbPolyline() override;

    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    unsigned int numVerts() const;
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const; // in world coordinates
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    SegType segType(unsigned int index) const;
    Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const;
    Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
    void setClosed(Adesk::Boolean closed);
    Adesk::Boolean isClosed() const override;
    double elevation() const;
    void setElevation(double elev);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& v);
    double thickness() const;
    Acad::ErrorStatus setThickness(double t);
    double constantWidth() const;
    Acad::ErrorStatus setConstantWidth(double w);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    // The only viewport-dependent drawing override among these classes; the others draw through
    // worldDraw alone.
    void viewportDraw(AcGiViewportDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    using AcDbEntity::moveGripPointsAt;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // Into new AcDbLine and AcDbArc entities, one per segment of non-zero length, in segment
    // order, on the polyline's layer with its colour; owned by the caller.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    void list() const override;
    Adesk::Boolean isPlanar() const override { return true; }
    Acad::ErrorStatus getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

private:
    // Bulge and widths describe the segment that starts at this vertex, so inserting or removing a
    // vertex carries them along with its point.
    struct Vertex {
        AcGePoint2d pt;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    // Vector order is path order, and the index arguments of the methods above refer to it.
    std::vector<Vertex> m_verts;
    bool m_bClosed = false;
    // Distance of the plane from the world origin, measured along m_vecNormal. Each vertex shares
    // it, which is why two coordinates are enough.
    double m_dElevation = 0.0;
    double m_dThickness = 0.0;
    double m_dConstantWidth = 0.0;
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
};

// Spline through fit points (drawn as a smooth curve through them).
class AcDbSpline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbSpline);
    AcDbSpline();
    AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
    AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
               int order = 4, double fitTolerance = 0.0);
    ~AcDbSpline() override;
    int numFitPoints() const;
    Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
    Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                 Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                 AcGeVector3d& endTangent) const;
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                 const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
    int degree() const;
    double fitTolerance() const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    Adesk::Boolean isClosed() const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getSamplePoints(int numSample, AcGePoint3dArray& points) const override;

private:
    // The fit points are the stored definition; no control points or knots are kept, so the curve
    // has to be worked out from these when needed.
    AcGePoint3dArray m_fitPoints;
    // No flag is stored beside the tangents, so whether they exist has to be read from the vectors
    // themselves. They start as zero vectors, which give no direction.
    AcGeVector3d m_vecStartTangent;
    AcGeVector3d m_vecEndTangent;
    // Degree plus one; degree() and the fit data methods speak in degrees, so convert at that
    // boundary.
    int m_iOrder = 4;
    double m_dFitTol = 0.0;
};

class AcDbText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbText);
    AcDbText();
    AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
             double height = 0.0, double rotation = 0.0);
    ~AcDbText() override;
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
    AcGePoint3d alignmentPoint() const;
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& pt);
    const ACHAR* textStringConst() const;
    ACHAR* textString() const; // a copy; release with acdbFree
    Acad::ErrorStatus setTextString(const ACHAR* text);
    double height() const;
    Acad::ErrorStatus setHeight(double h);
    double rotation() const;
    Acad::ErrorStatus setRotation(double r);
    double widthFactor() const;
    Acad::ErrorStatus setWidthFactor(double w);
    double oblique() const;
    Acad::ErrorStatus setOblique(double o);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& v);
    AcDbObjectId textStyle() const;
    Acad::ErrorStatus setTextStyle(AcDbObjectId id);
    AcDb::TextHorzMode horizontalMode() const;
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    AcDb::TextVertMode verticalMode() const;
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;

private:
    AcGePoint3d m_ptPosition;
    AcGePoint3d m_ptAlignment;
    // Owns its characters, so the entity does not depend on the buffer a caller passed in.
    std::u16string m_text;
    double m_dHeight = 0.0;
    double m_dRotation = 0.0;
    // A multiplier, so its neutral value is 1.0, where the angles beside it start at 0.
    double m_dWidthFactor = 1.0;
    double m_dOblique = 0.0;
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
    // Refers to the style by id and not by pointer, so no style object is owned here.
    AcDbObjectId m_idStyle;
    AcDb::TextHorzMode m_horz = AcDb::kTextLeft;
    AcDb::TextVertMode m_vert = AcDb::kTextBase;
};

// A path of straight segments with an optional arrowhead at the first vertex. Being a curve, it
// answers parameter queries like the others.
class AcDbLeader : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbLeader);
    AcDbLeader();
    ~AcDbLeader() override;
    // Success is a Boolean here and in setVertexAt, not an ErrorStatus; comparing it with
    // Acad::eOk would misread it.
    Adesk::Boolean appendVertex(const AcGePoint3d& pt);
    int numVertices() const;
    // Returns a bare point with no status, so check the index against numVertices() first.
    AcGePoint3d vertexAt(int index) const;
    Adesk::Boolean setVertexAt(int index, const AcGePoint3d& pt);
    Adesk::Boolean hasArrowHead() const;
    void enableArrowHead();
    void disableArrowHead();
    // Multiplies dimasz() to give the drawn arrow size: scale 2 with the default 0.18 gives 0.36.
    double dimscale() const;
    void setDimscale(double scale);
    double dimasz() const;
    void setDimasz(double size);
    // Has no setter; besides construction, only filing and transforming are placed to change it.
    AcGeVector3d normal() const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    // The parameter runs from 0 at the first vertex by 1 per segment.
    Acad::ErrorStatus getStartParam(double& param) const override;
    // One less than the number of vertices: three vertices give 2, and parameter 1.5 is halfway
    // along the second segment.
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    // The arrowhead's outline (tip first) when the leader has an arrowhead and a first segment.
    bool getArrowHead(AcGePoint3d (&corners)[3]) const;

private:
    AcGePoint3dArray m_verts;
    // On by default, though an arrowhead also needs a first segment to take its direction from.
    bool m_bArrow = true;
    double m_dDimscale = 1.0;
    double m_dDimasz = 0.18;
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
};
