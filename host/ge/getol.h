// Tolerances for geometric comparisons and the global default tolerance.
#pragma once

class AcGeTol {
public:
    AcGeTol() = default;
    double equalPoint() const { return m_dPoint; }
    double equalVector() const { return m_dVector; }
    void setEqualPoint(double v) { m_dPoint = v; }
    void setEqualVector(double v) { m_dVector = v; }

private:
    double m_dPoint = 1.0e-10;
    double m_dVector = 1.0e-12;
};

struct AcGeContext {
    static AcGeTol gTol;
};
