/*
 * Hands back the two corners given at construction whenever its bounding box is asked for, with
 * success every time; detail level and geometry counts read 0, and a spot query leaves the
 * caller's point untouched.
 */
#pragma once
// A render object that answers one fixed box and nothing else.
#include "TOK/World/geRenderObj.h"

class BoxRenderObj : public TOK::IRenderObj {
public:
    BoxRenderObj(const BAS::Point& lo, const BAS::Point& hi) : m_lo(lo), m_hi(hi) {}
    int32_t GetCurrentLOD() override { return 0; }
    void GetSpotPos(int32_t, BAS::Point&, int32_t) override {}
    bool GetBoundingBox(BAS::Point& lo, BAS::Point& hi) override
    {
        lo = m_lo;
        hi = m_hi;
        return true;
    }
    int32_t GetNumVertices() override { return 0; }
    int32_t GetNumTris() override { return 0; }

private:
    BAS::Point m_lo, m_hi;
};
