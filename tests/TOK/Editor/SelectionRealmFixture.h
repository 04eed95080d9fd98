/*
 * Lets a test drive the selection brush without a real mouse, keyboard or renderer. Pick() decides
 * what the brush finds under the cursor, Keys() which keys are down, and Stroke() plays a press,
 * drag and release. The result is read back through Selection(), which checks the list and the
 * object flags against each other. SetUp relies on the base fixture having already switched the
 * editor on.
 */
#pragma once
// The selection brush current on a small realm with the classes Rock,
// Shrub and ParSystem, a picker the test aims, keys the test holds and a
// hook that counts the releases.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "BAS/Core/crTerminal.h"
#include "TOK/Editor/edSelectObjectsBrush.h"
#include "TOK/World/geObjectGroups.h"

inline constexpr int32_t kCtrl = 0xA2, kLeftShift = 0xA0, kRightShift = 0xA1, kLeftAlt = 0xA4, kRightAlt = 0xA5;

// The picker is a plain function with no context argument, so its answer has to sit in a global.
// The coordinates are ignored.
inline EDIT::ObjectPick s_pick;
inline EDIT::ObjectPick PickForTest(int32_t, int32_t) { return s_pick; }

class SelectionRealm : public EditorRealmFixture {
protected:
    std::string MoreClasses() const override
    {
        return "DefineClass('Object', { 'CObject' }, {})\n"
               "DefineClass('Rock', { 'Object' }, {})\n"
               "DefineClass('Shrub', { 'CObject' }, {})\n"
               "DefineClass('ParSystem', { 'Object' }, {})";
    }

    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        BAS::Terminal::SetActive(true);
        EDIT::SetSelectionPicker(PickForTest);
        SetEditorVar("EditorState.BrushType", 7);
        // The brush type only takes effect on a reload, and the assertions below confirm that type
        // 7 gave the selection brush.
        m_pEditor->Reload(false);
        m_pBrush = EDIT::GetSelectObjectsBrush();
        ASSERT_NE(m_pBrush, nullptr);
        ASSERT_EQ(m_pEditor->GetCurrentBrush().Get(), m_pBrush);
        Run("hooked = 0 function EditorSelChangedHook() hooked = hooked + 1 end");
    }

    void TearDown() override
    {
        EDIT::SetSelectionPicker(nullptr);
        // The pick may point to objects that the base fixture is about to delete.
        s_pick = {};
        EditorRealmFixture::TearDown();
    }

    void Pick(TOK::GameObject* pNearest, std::vector<TOK::GameObject*> all = {})
    {
        s_pick.pNearest = pNearest;
        // Pick(&a) finds a alone, Pick(&a, {&b, &c}) keeps the given list, and Pick(nullptr) finds
        // nothing.
        s_pick.all = all.empty() && pNearest ? std::vector<TOK::GameObject*>{pNearest} : all;
    }

    // Replaces the held keys rather than adding to them, so Keys({}) releases them all.
    void Keys(std::initializer_list<int32_t> keys) { m_window.m_keysDown = keys; }

    static void Group(std::initializer_list<TOK::GameObject*> objects)
    {
        TOK::ObjList members = List(objects);
        TOK::GroupObjectList(members);
    }

    void Select(const std::vector<TOK::GameObject*>& objects)
    {
        m_pEditor->GetSelection().m_handles.clear();
        for (TOK::GameObject* p : objects) {
            // Flag and list entry are set together, because Selection() expects every listed
            // object to carry the flag.
            p->m_gofFlags |= TOK::gofEditorSelection;
            m_pEditor->GetSelection().Append(p->GetHandle());
        }
    }

    // The tags of the selection in list order, and each listed object flagged.
    std::string Selection()
    {
        std::string out;
        for (TOK::GameObject* p : m_pEditor->GetSelectedObjects()) {
            EXPECT_TRUE(p->m_gofFlags & TOK::gofEditorSelection);
            // Tags are joined without a separator, so 1 then 2 reads "12". Single-digit tags keep
            // the result unambiguous.
            out += std::to_string(p->m_pClassInstance->GetIntMember(BAS::StringKey("tag")));
        }
        return out;
    }

    // Drags once, straight to the end point, and passes on what Release() returns.
    EDIT::EditOpPtr Stroke(const BAS::Point& from, const BAS::Point& to)
    {
        m_pBrush->Press(from);
        m_pBrush->Drag(to);
        return m_pBrush->Release(to);
    }

    FakeWindowSystem m_window;
    EDIT::SelectObjectsBrush* m_pBrush = nullptr;
};

