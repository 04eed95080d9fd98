#pragma once
// The drawing object behind a game object without a mesh whose script
// class makes it a sphere, a text label, a polyline, a set of segments, an
// orientation marker or an area cylinder. Its game render object makes and
// owns it; each frame the scene build queues it and the main pass reads the
// object's script members again and draws it by code.
#include <cstdint>
#include <memory>
#include <vector>

namespace TOK {
class GameObject;
class IClassInstance;
} // namespace TOK

namespace GFX {

class ICodeRenderable {
public:
    virtual ~ICodeRenderable() = default;

    // Remembers a non-null object, then copies the kind's members of the
    // remembered one under GameLock; an object waiting for garbage
    // collection keeps the copies it had.
    void Setup(TOK::GameObject* pObject);
    // Draws nothing without an object.
    virtual void Draw() = 0;

    TOK::GameObject* GetObject() const { return m_pObject; }

protected:
    virtual void ReadMembers(TOK::IClassInstance& members) = 0;

    TOK::GameObject* m_pObject = nullptr;
};

// Of the last of Sphere, Text, Polyline, Segments, Orientation and
// AreaCylinder the object's class is a kind of, set up from it; null for a
// class of none of them.
std::unique_ptr<ICodeRenderable> CreateCodeRenderable(TOK::GameObject& object);

// The frame's list: filled by the scene build, drained by the main pass of
// the same frame, without a lock. A null entry is refused.
void QueueCodeRenderable(ICodeRenderable* pRenderable);
// Takes every entry of one that is going away out of the list.
void ForgetCodeRenderable(ICodeRenderable* pRenderable);
// Sets up and draws each queued entry in order, then empties the list.
void DrawCodeRenderables();
// Empties the list and keeps room for 256 entries.
void ResetCodeRenderables();
const std::vector<ICodeRenderable*>& GetQueuedCodeRenderables();

} // namespace GFX
