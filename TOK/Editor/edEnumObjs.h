#pragma once
// Finds recorded objects in a map: each object the box query reports is
// matched to the first unmatched record of its class at its x and y, so two
// equal objects on one spot take two records. Selected records add their
// object to the editor's selection (select mode) or take it out (deselect).
#include <vector>

#include "TOK/Editor/edObjectRecord.h"
#include "TOK/World/geMapEnum.h"

namespace EDIT {

class CEnumObjs final : public TOK::IMapEnum {
public:
    enum Mode { kSelect = 0, kDeselect = 1 };

    // The records must be sorted by x.
    CEnumObjs(const ObjectRecords& records, Mode mode);
    int OnObject(TOK::GameObject& object) override;
    // Sets or clears the matched objects' selection flag and hands them out.
    std::vector<TOK::GameObject*> Finish();

private:
    const ObjectRecords& m_records;
    Mode m_mode;
    std::vector<bool> m_matched;
    std::vector<TOK::GameObject*> m_objects;
};

} // namespace EDIT
