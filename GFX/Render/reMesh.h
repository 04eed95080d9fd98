#pragma once
// What every kind of mesh and animation answers, so the entity code can pick
// a kind by file extension and check whether an animation fits a mesh.
// Counts describe one instance; a mesh may hold several copies of itself.
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/Core/crRefCount.h"

namespace GFX {

class IRenderObj;
class Material;

// Type codes, shared by meshes and their animations.
inline constexpr uint32_t kMeshStatic = 1;
inline constexpr uint32_t kMeshVertexAnimated = 2;
inline constexpr uint32_t kMeshSkinned = 3;
inline constexpr uint32_t kMeshGranny = 50;

class IMesh : public BAS::CRefCounted {
public:
    virtual uint32_t GetType() const = 0;
    // An empty render object of the mesh's kind; the caller gives it the mesh.
    virtual std::unique_ptr<IRenderObj> CreateRenderObj() const = 0;
    virtual uint32_t GetInstanceCount() const { return 1; }
    virtual uint32_t GetVertexCount() const = 0;
    // The index count over 3; a remainder is dropped.
    virtual uint32_t GetTriangleCount() const = 0;
    virtual bool HasTangentFrame() const { return false; }
    // Names the material's shaders the mesh's own way; false leaves it to
    // the material's shader name.
    virtual bool PrepareShaders(Material*) { return false; }
    virtual bool IsStatic() const = 0;

    // The file it was loaded from.
    const std::string& GetName() const { return m_strName; }

protected:
    std::string m_strName;
};

class IRenderAnim : public BAS::CRefCounted {
public:
    virtual uint32_t GetType() const = 0;
    virtual bool IsCompatible(const IMesh* pMesh) const = 0;

    int32_t GetDuration() const { return m_iDuration; }
    const std::string& GetName() const { return m_strName; }

protected:
    int32_t m_iDuration = 0;
    std::string m_strName;
};

} // namespace GFX
