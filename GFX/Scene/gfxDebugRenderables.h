#pragma once
// Debugging aids drawn as wire shapes of lines in one colour, each one or
// two immediate-mode batches, and the delayed queue: code deep inside other
// work (the scene build, the terrain's quadtree) adds shapes as it goes, and
// the frame draws them all at once and empties the queue. Coordinates are
// in metres.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct CameraParams;

struct DebugBox {
    D3DXVECTOR3 vMin, vMax;
};

struct DebugSphere {
    float x, y, z, radius;
};

// Use the world matrix, depth flags and blending the immediate renderer holds.
void DrawDebugBox(const DebugBox& box, uint32_t uColour);
void DrawDebugOrientedBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t uColour, const D3DXMATRIX& world);
void DrawDebugCross(float fX, float fY, float fZ, float fHalfLength, uint32_t uColour);
void DrawDebugAxes(const D3DXMATRIX& m, float fLength);
// White.
void DrawDebugFrustum(const CameraParams& camera);
// Reset the immediate state first; the sphere then tests and writes depth.
void DrawDebugSphere(const DebugSphere& sphere, uint32_t uColour);
// Upright from the base point; the matrix, when given, turns both rims first.
void DrawDebugCylinder(float fRadius, float fHeight, uint32_t uColour, const D3DXMATRIX* pMatrix,
                       const D3DXVECTOR3& base);
// A small white sphere around a point in game units.
void DrawDebugPoint(const BAS::Point& point);

class IDebugRenderable {
public:
    virtual ~IDebugRenderable() = default;
    virtual void Draw() = 0;
};

enum DebugShapeKind : int32_t { kDebugBox = 0, kDebugSphere = 1, kDebugOrientedBox = 2, kDebugCross = 3 };

struct DebugShapeRecord {
    int32_t iKind = kDebugBox;
    float data[22] = {};
    uint32_t uColour = 0;
    uint8_t bDepthWrite = 0;
    uint8_t bDepthTest = 0;
};

// Each Add captures the immediate renderer's depth flags of that moment, so
// a caller wanting a depth test sets it before adding.
class DelayedRenderer final : public IDebugRenderable {
public:
    static void AddBox(const DebugBox& box, uint32_t uColour);
    static void AddSphere(const DebugSphere& sphere, uint32_t uColour);
    static void AddOrientedBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXMATRIX& world,
                               uint32_t uColour);
    static void AddCross(float fX, float fY, float fZ, uint32_t uColour);

    // Draws in queue order, each record from the identity world matrix, and
    // empties the queue.
    void Draw() override;
    const std::vector<DebugShapeRecord>& Records() const { return m_records; }

private:
    void Add(DebugShapeRecord record);
    std::vector<DebugShapeRecord> m_records;
};

DelayedRenderer* GetDelayedRenderer();

} // namespace GFX
