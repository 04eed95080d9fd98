#pragma once
// The map editor as engine code sees it. The editor lives in its own library
// above the renderer; the engine reaches it only through this interface and
// the pointers below, which the editor sets and clears itself.
#include <array>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crTerminal.h"

namespace TOK {
class Realm;
}

namespace EDIT {

class GroupTables;

class IEditor : public virtual BAS::Terminal::Target {
public:
    // Becomes the process's editor: sets g_pEditor and the hooks below.
    virtual void MakeCurrent() = 0;
    // Deactivates the brushes and clears what MakeCurrent set.
    virtual void Shutdown() = 0;
    // Draws the current brush for this frame.
    virtual void Update() = 0;
    virtual bool IsActive() const = 0;
    // A null realm changes nothing; a realm discards the undo history.
    virtual void SetMap(TOK::Realm* pRealm) = 0;
    // The placed prefab's ground corners; false without a prefab.
    virtual bool GetFootprintCorners(std::array<BAS::Point, 4>& corners) const
    {
        (void)corners;
        return false;
    }
    virtual ~IEditor() = default;
};

using EditorFactory = IEditor* (*)();

} // namespace EDIT

extern EDIT::IEditor* g_pEditor;
// The object-group tables, apart from the editor so that groups work while
// it is not active; null while there are none, and groups are inert.
extern EDIT::GroupTables* g_pGroupTables;

inline bool IsEditorActive() { return g_pEditor != nullptr && g_pEditor->IsActive(); }

// Whether the realm's small objects are filed in its main map now: set by
// editor.Enter once they are moved there, cleared by editor.Leave once they
// are back. Objects find their map by this, not by the active flag, which a
// reload can change while they stay where they are.
extern bool g_bEditorHoldsSmallObjects;

// Re-initialises the editor after its map or terrain changed (bRecreate:
// deactivate and recreate every brush). The editor installs it; it is
// called only while g_pEditor is set.
using EditorReloadFn = void (*)(bool bRecreate);
extern EditorReloadFn g_pfnEditorReload;
void ReloadEditor(bool bRecreate);

// The program hands in the editor's maker; without one there is no editor
// (tests, script runners).
void SetEditorFactory(EDIT::EditorFactory pfnFactory);
// Null without a factory.
EDIT::IEditor* CreateEditor();
