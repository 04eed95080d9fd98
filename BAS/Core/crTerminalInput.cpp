// Input targets, event dispatch and the key-name table.
#include <algorithm>
#include <cctype>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "Platform/Window/WindowSystem.h"

namespace BAS {
namespace {

// A function-local static is constructed on the first call, so a Target built during another
// file's static initialisation still finds a list to join. The pointers are not owned.
std::vector<Terminal::Target*>& Targets()
{
    static std::vector<Terminal::Target*> s_targets;
    return s_targets;
}

// While set, this target alone receives the mouse events; key and system events still walk the
// list. RemoveTarget resets it, so it cannot outlive a destroyed target.
Terminal::Target* g_pCaptureTarget = nullptr;

Terminal::KeyNameTable& Table()
{
    static Terminal::KeyNameTable s_table;
    return s_table;
}
// The names in the order they were entered, so that a key's names join the
// same way in every run; a name entered again moves to its last place.
std::vector<std::string>& NamesInFillOrder()
{
    static std::vector<std::string> s_names;
    return s_names;
}
// True while both the table and the fill order are filled; the two are filled and cleared
// together.
bool g_bTableBuilt = false;

// Offers the event to each target in order. A target may remove itself or
// others while handling: the walk copies the list, and skips what left it.
template <class Call>
int32_t OfferToTargets(Call&& call)
{
    // A target added during the walk is missing from this copy and first sees the next event.
    const std::vector<Terminal::Target*> snapshot = Targets();
    for (Terminal::Target* pTarget : snapshot) {
        // The pointer is only compared until it is found in the live list, because a target
        // removed by an earlier handler may already be destroyed.
        const auto& live = Targets();
        if (std::find(live.begin(), live.end(), pTarget) == live.end())
            continue;
        if (call(*pTarget) == Terminal::eConsumed)
            return Terminal::eConsumed;
    }
    return Terminal::eContinueProcessing;
}

// Copying a NamedKey does not copy its names: an initializer_list only refers to its array, which
// here lives as long as the table below.
struct NamedKey {
    int32_t m_iCode;
    std::initializer_list<const char*> m_names;
};

// Inserted group by group in this order; a name entered twice keeps its
// last code (the apostrophe ends as QUOTE's).
const NamedKey kNamedKeys[] = {
    {0x01, {"LBUTTON"}}, {0x02, {"RBUTTON"}}, {0x04, {"MBUTTON"}}, {0x03, {"CONTROLBREAK"}},
    {0x08, {"BACKSPACE"}}, {0x09, {"TAB"}}, {0x0C, {"CLEAR"}}, {0x0D, {"RETURN", "ENTER"}},
    {0x10, {"SHIFT"}}, {0x11, {"CONTROL"}}, {0x12, {"ALT"}}, {0x13, {"PAUSE"}},
    {0x14, {"CAPITAL", "CAPSLOCK"}}, {0x1B, {"ESC"}}, {0x20, {"SPACE", " "}},
    {0x21, {"PAGEUP"}}, {0x22, {"PAGEDOWN"}}, {0x23, {"END"}}, {0x24, {"HOME"}}, {0x25, {"LEFT"}},
    {0x26, {"UP"}}, {0x27, {"RIGHT"}}, {0x28, {"DOWN"}}, {0x29, {"SELECT"}}, {0x2B, {"EXECUTE"}},
    {0x2C, {"SNAPSHOT"}}, {0x2D, {"INSERT"}}, {0x2E, {"DELETE"}}, {0x2F, {"HELP"}},
    {0x6A, {"NUMPAD*", "MULTIPLY"}}, {0x6B, {"NUMPAD+", "ADD"}}, {0x6C, {"NUMPADENTER", "SEPARATOR"}},
    {0x6D, {"NUMPAD-", "SUBTRACT"}}, {0x6E, {"NUMPAD.", "DECIMAL"}}, {0x6F, {"NUMPAD/", "DIVIDE"}},
    {0xBD, {"MINUS", "_", "-"}}, {0xBB, {"EQUALS", "PLUS", "+", "="}}, {0xDB, {"OPENSQ", "{", "["}},
    {0xDD, {"CLOSESQ", "}", "]"}}, {0xBA, {"SEMICOLON", ":", ";"}}, {0xC0, {"TILDE", "~", "'"}},
    {0xDE, {"QUOTE", "\"", "'"}}, {0xBC, {"COMMA", "<", ","}}, {0xBE, {"DOT", ">", "."}},
    {0xBF, {"SLASH", "?", "/"}}, {0xDC, {"BACKSLASH", "|", "\\"}},
    {0x90, {"NUMLOCK"}}, {0x91, {"SCROLL"}}, {0xA0, {"LSHIFT"}}, {0xA1, {"RSHIFT"}},
    {0xA2, {"LCTRL", "LCONTROL"}}, {0xA3, {"RCTRL", "RCONTROL"}}, {0xA4, {"LALT"}}, {0xA5, {"RALT"}},
};

} // namespace

// Registration happens before the derived members exist, so a derived constructor must not
// dispatch events until it is ready to handle them.
Terminal::Target::Target()
{
    AddTarget(this);
}

// Runs after the derived destructor, so the object is still listed while its derived part is being
// torn down.
Terminal::Target::~Target()
{
    RemoveTarget(this);
}

// The three defaults pass the event on, so a derived class overrides just the kinds it handles.
int32_t Terminal::Target::OnKey(const KeyEvent*)
{
    return eContinueProcessing;
}

int32_t Terminal::Target::OnMouse(const MouseEvent*)
{
    return eContinueProcessing;
}

int32_t Terminal::Target::OnSystem(int32_t)
{
    return eContinueProcessing;
}

// Duplicates are not checked. The constructor has already added the target, and RemoveTarget
// erases a single entry, so a second call would leave one behind.
void Terminal::AddTarget(Target* pTarget)
{
    Targets().push_back(pTarget);
}

void Terminal::RemoveTarget(Target* pTarget)
{
    auto& targets = Targets();
    auto it = std::find(targets.begin(), targets.end(), pTarget);
    if (it != targets.end())
        targets.erase(it);
    // Done even when the target was not in the list, since capture does not require registration.
    if (g_pCaptureTarget == pTarget)
        g_pCaptureTarget = nullptr;
}

// Destroys no target; one destroyed later finds no entry to erase, which RemoveTarget accepts.
void Terminal::ClearTargets()
{
    Targets().clear();
}

// Null ends the capture and returns mouse events to the list.
void Terminal::SetMouseCaptureTarget(Target* pTarget)
{
    g_pCaptureTarget = pTarget;
}

int32_t Terminal::DispatchKeyEvent(uint32_t uType, int32_t iKey, uint16_t uChar, uint8_t uRepeat)
{
    // The event lives on this stack frame, so a target must copy what it wants to keep after OnKey
    // returns.
    const KeyEvent event{uType, iKey, uChar, uRepeat};
    return OfferToTargets([&](Target& target) { return target.OnKey(&event); });
}

int32_t Terminal::DispatchMouseEvent(uint32_t uType, int32_t iX, int32_t iY, int32_t iWheel)
{
    const MouseEvent event{uType, iX, iY, iWheel};
    // There is no fallback to the list: an event the capturing target declines is reported as
    // unconsumed without being offered to others.
    if (g_pCaptureTarget)
        return g_pCaptureTarget->OnMouse(&event) == eConsumed ? eConsumed : eContinueProcessing;
    return OfferToTargets([&](Target& target) { return target.OnMouse(&event); });
}

int32_t Terminal::DispatchSystemEvent(int32_t iEvent)
{
    return OfferToTargets([&](Target& target) { return target.OnSystem(iEvent); });
}

bool Terminal::IsKeyDown(int32_t iVirtualKey)
{
    return Platform::GetWindowSystem().IsKeyDown(iVirtualKey);
}

void Terminal::BuildKeyNameTable()
{
    if (g_bTableBuilt)
        return;
    KeyNameTable& table = Table();
    std::vector<std::string>& order = NamesInFillOrder();
    // Keeps each table name exactly once in the order list, which KeyCodeToName relies on when it
    // looks every listed name up with at().
    const auto add = [&](const std::string& strName, int32_t iCode) {
        if (table.contains(strName))
            std::erase(order, strName);
        table[strName] = iCode;
        order.push_back(strName);
    };
    // Both cases share one code, so 'a' and 'A' give 0x41 and KeyCodeToName(0x41) answers "a,A".
    for (int32_t i = 0; i < 26; ++i) {
        add(std::string(1, static_cast<char>('a' + i)), 0x41 + i);
        add(std::string(1, static_cast<char>('A' + i)), 0x41 + i);
    }
    for (int32_t i = 0; i < 10; ++i)
        add(std::string(1, static_cast<char>('0' + i)), 0x30 + i);
    const auto numbered = [](const char* szPrefix, int32_t i) { return std::string(szPrefix).append(std::to_string(i)); };
    // F1 becomes 0x70 and F24 becomes 0x87.
    for (int32_t i = 1; i <= 24; ++i)
        add(numbered("F", i), 0x6F + i);
    for (int32_t i = 0; i < 10; ++i)
        add(numbered("NUMPAD", i), 0x60 + i);
    for (const NamedKey& key : kNamedKeys) {
        for (const char* szName : key.m_names)
            add(szName, key.m_iCode);
    }
    g_bTableBuilt = true;
}

// Resetting the flag with the data makes the next lookup rebuild everything.
void Terminal::ClearKeyNameTable()
{
    Table().clear();
    NamesInFillOrder().clear();
    g_bTableBuilt = false;
}

const Terminal::KeyNameTable& Terminal::GetKeyNameTable()
{
    BuildKeyNameTable();
    return Table();
}

// Answers 0 for a null, empty or unknown name.
int32_t Terminal::KeyNameToCode(const char* szName)
{
    if (!szName || !*szName)
        return 0;
    BuildKeyNameTable();
    std::string strName(szName);
    // Longer names are stored in upper case, so "enter" finds ENTER and gives 0x0D. Single
    // characters stay as typed, as both letter cases are in the table. The cast to unsigned char
    // is needed because toupper is undefined for other negative values.
    if (strName.size() > 1) {
        for (char& c : strName)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto it = Table().find(strName);
    return it == Table().end() ? 0 : it->second;
}

// Joins all names of the code with commas: 0x0D gives "RETURN,ENTER", an unknown code an empty
// string. The comma key gives "COMMA,<,,", so the result cannot simply be split at commas.
std::string Terminal::KeyCodeToName(int32_t iCode)
{
    std::string strNames;
    const KeyNameTable& table = GetKeyNameTable();
    for (const std::string& strName : NamesInFillOrder()) {
        if (table.at(strName) != iCode)
            continue;
        if (!strNames.empty())
            strNames += ',';
        strNames += strName;
    }
    return strNames;
}

} // namespace BAS
