// The base of fake maps that only record what game objects ask of a map:
// the area queries, the frame step and the dirty boxes find nothing.
#pragma once

#include "TOK/World/geMap.h"

// Answers a map's queries with nothing, so a derived fake such as RecordingMap only has to write
// the object calls it wants to observe. Enumerations never call back, and the frame step and marks
// leave no state behind. Code under test therefore sees a map on which no object can be found,
// even after one was placed.
class ObjectOnlyMap : public TOK::IMap {
public:
    void Init(const BAS::Point&, int32_t) override {}
    BAS::Point GetSize() override { return {}; }
    void Enum(const TOK::IMapArea*, TOK::IMapEnum&) override {}
    void EnumLine(const BAS::Point&, const BAS::Point&, int32_t, TOK::IMapEnum&) override {}
    void EnumCircle(const BAS::Point&, int32_t, TOK::IMapEnum&) override {}
    void EnumBox(const BAS::Box&, TOK::IMapEnum&) override {}
    void EnumAll(TOK::IMapEnum&) override {}
    void EnumDetached(TOK::IMapEnum&) override {}
    // The collecting calls do not clear the list passed in, so entries it already held are still
    // there afterwards.
    void Collect(const TOK::IMapArea*, TOK::MapObjectList&, uint32_t, uint32_t) override {}
    void CollectLine(const BAS::Point&, const BAS::Point&, int32_t, TOK::MapObjectList&, uint32_t, uint32_t) override {}
    void CollectCircle(const BAS::Point&, int32_t, TOK::MapObjectList&, uint32_t, uint32_t) override {}
    void CollectCircleEntries(const BAS::Point&, int32_t, TOK::MapEntryList&, uint32_t, uint32_t) override {}
    void CollectBox(const BAS::Box&, TOK::MapObjectList&, uint32_t, uint32_t) override {}
    void CollectEntries(const TOK::IMapArea*, TOK::MapEntryList&, uint32_t, uint32_t) override {}
    void CollectAll(TOK::MapObjectList&, uint32_t, uint32_t) override {}
    void CollectDetached(TOK::MapObjectList&, uint32_t, uint32_t) override {}
    void PostFrame() override {}
    // Returns a reference, so the empty list has to be a member that lives as long as the map.
    const TOK::MapObjectList& GetAlwaysRenderable() override { return m_none; }
    TOK::MapObjectList TakePendingRenderObjects() override { return {}; }
    // False comes back with the box untouched, so its contents mean nothing to the caller.
    bool TakeMinimapDirtyBox(BAS::Box&) override { return false; }
    bool TakeBillboardDirtyBox(BAS::Box&) override { return false; }
    void MarkBillboardDirty(const BAS::Point&) override {}

private:
    TOK::MapObjectList m_none;
};
