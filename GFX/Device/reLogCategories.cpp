/*
 * Defines the render core's log categories and reports a skipped step the first time its name
 * comes up.
 */
#include "GFX/Device/reLogCategories.h"

#include <mutex>
#include <set>
#include <string>

namespace GFX {

BAS::DebugCategory g_catCore("Core");
BAS::DebugCategory g_catDX9("DX9");
BAS::DebugCategory g_catGFXShader("GFX_Shader");
BAS::DebugCategory g_catRender("render", BAS::dcfConsole);
BAS::DebugCategory g_catGrMesh("GrMesh");
BAS::DebugCategory g_catGrVF("GrVF");
BAS::DebugCategory g_catGrAnim("GrAnim");
BAS::DebugCategory g_catGrRObj("GrRObj");

void NoteStepNotBuilt(std::string_view strStep)
{
    static std::mutex s_lock;
    static std::set<std::string, std::less<>> s_noted;
    {
        std::lock_guard lock(s_lock);
        // emplace says whether the name is new; a known one ends here. The lock covers only the
        // set and is released before the message is written.
        if (!s_noted.emplace(strStep).second)
            return;
    }
    BAS::Log(BAS::g_catDebug, "Render engine: not built yet, skipped: %s\n", std::string(strStep).c_str());
}

} // namespace GFX
