// The ini store. Sections and lines are kept in file order in lists; two
// indexes map folded names to their records in insertion order, so a lookup
// takes the most recent of equal names, as a chained table with new records
// at the head would. Enumerators copy the names they walk, so they stay valid
// whatever happens to the store afterwards.
#include "BAS/Data/dtIni.h"

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "BAS/Data/dtIniText.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"

namespace BAS {

namespace {

// Names compare ignoring the case of A to Z only.
std::string Fold(std::string_view name)
{
    // Bytes outside A to Z pass unchanged whatever the locale, so "Größe" and "GRÖSSE" stay
    // different names while "Game" and "GAME" both give "game". Both indexes are keyed by this
    // form; the records keep the spelling as given.
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// One line of a section. The comment is the text after the ';' without the ';' itself, and an
// empty one is written without any ';'.
struct IniLine {
    std::string strName;  // empty for a comment line
    std::string strValue;
    std::string strComment;
};

// The name stands without its brackets. The address of a section is part of its keys' index
// entries, so a section must stay in its list node and never be copied elsewhere while it is
// indexed.
struct IniSection {
    std::string strName;
    std::string strComment;
    std::list<IniLine> lines;
};

using SectionIt = std::list<IniSection>::iterator;
using LineIt = std::list<IniLine>::iterator;

// The section's address rather than its name identifies the key, so two sections of the same name
// keep separate sets of keys.
struct KeyId {
    const IniSection* pSection;
    std::string strFolded;
    bool operator==(const KeyId&) const = default;
};
struct KeyIdHash {
    size_t operator()(const KeyId& id) const
    {
        return std::hash<std::string>()(id.strFolded) ^ (std::hash<const void*>()(id.pSection) << 1);
    }
};

// Owns its names, and the text from Name lives as long as the enumerator does.
class CNameEnum : public IIni::IEnum, public CRefCounted {
public:
    explicit CNameEnum(std::vector<std::string> names) : m_names(std::move(names)) {}
    bool Next() override
    {
        // The count stops at one past the last item, so further calls keep answering false. With
        // two names it runs 0, 1, 2, 3 and then stays at 3.
        if (m_uNext <= m_names.size()) ++m_uNext;
        return m_uNext <= m_names.size();
    }
    const char* Name() override
    {
        return m_uNext >= 1 && m_uNext <= m_names.size() ? m_names[m_uNext - 1].c_str() : nullptr;
    }

private:
    std::vector<std::string> m_names;
    size_t m_uNext = 0;  // one past the current item
};

// The lists own the records and the indexes hold list iterators, which stay valid while other
// records come and go. Every section and every named line has exactly one entry in its index;
// whatever adds or erases a record must keep both sides in step.
class CHashIni : public IIni, public CRefCounted {
public:
    const char* Get(const char* szSection, const char* szKey) override
    {
        const LineIt* pLine = FindKey(szSection, szKey);
        return pLine ? (*pLine)->strValue.c_str() : nullptr;
    }

    int32_t GetInt(const char* szSection, const char* szKey) override
    {
        const char* sz = Get(szSection, szKey);
        return sz ? Ini::ParseInt(sz) : 0;
    }

    void Set(const char* szSection, const char* szKey, const char* szValue) override
    {
        // The check comes before any change, so a refused text leaves the store as it was and
        // creates no empty section.
        if (!Ini::IsRepresentableSection(szSection) || !Ini::IsRepresentableKey(szKey) ||
            !Ini::IsRepresentableValue(szValue))
            BAS_THROW(ExIniNotRepresentable);
        // Only the latest of equal keys changes. Its name takes the caller's spelling, which folds
        // to the same text, so the index entry stays right.
        if (const LineIt* pLine = FindKey(szSection, szKey)) {
            (*pLine)->strName = szKey;
            (*pLine)->strValue = szValue;
            return;
        }
        SectionIt section = FindOrAddSection(szSection);
        section->lines.push_back({szKey, szValue, {}});
        IndexKey(section, std::prev(section->lines.end()));
    }

    void SetInt(const char* szSection, const char* szKey, int32_t iValue) override
    {
        Set(szSection, szKey, std::to_string(iValue).c_str());
    }

    void RemoveSection(const char* szSection) override
    {
        std::vector<SectionIt>* pRecords = SectionRecords(szSection);
        if (!pRecords) return;
        // The iterator is copied out because Unindex may free the vector that pRecords points to.
        // Only the latest record of the name goes; an earlier duplicate becomes the one that
        // lookups find.
        const SectionIt section = pRecords->back();
        // Key entries must go before the section is erased: they hold iterators into its lines,
        // and a later section could be allocated at the same address and inherit them.
        for (LineIt line = section->lines.begin(); line != section->lines.end(); ++line)
            if (!line->strName.empty()) Unindex(m_keys, KeyId{&*section, Fold(line->strName)}, line);
        Unindex(m_sectionIndex, Fold(section->strName), section);
        m_sections.erase(section);
    }

    void RemoveKey(const char* szSection, const char* szKey) override
    {
        std::vector<SectionIt>* pRecords = SectionRecords(szSection);
        if (!pRecords) return;
        const SectionIt section = pRecords->back();
        const KeyId id{&*section, Fold(szKey)};
        const auto it = m_keys.find(id);
        if (it == m_keys.end()) return;
        // Copied before Unindex, which may drop the vector it comes from. With "x=1" and "x=2" in
        // the section this removes "x=2", and the next lookup answers "1".
        const LineIt line = it->second.back();
        Unindex(m_keys, id, line);
        section->lines.erase(line);
    }

    bool GetFloat(const char* szSection, const char* szKey, float& fOut) override
    {
        // With a count of one, false can only mean a missing key: a text that does not start with
        // a number is stored as 0 and answers true.
        return GetFloats(szSection, szKey, &fOut, 1);
    }

    float GetFloat(const char* szSection, const char* szKey) override
    {
        float f = 0.0f;
        GetFloat(szSection, szKey, f);
        return f;
    }

    bool GetFloats(const char* szSection, const char* szKey, float* afOut, uint32_t uCount) override
    {
        const char* sz = Get(szSection, szKey);
        // On a short list the leading elements are already overwritten when this answers false.
        return sz && Ini::ParseFloats(sz, afOut, uCount) == uCount;
    }

    void SetFloats(const char* szSection, const char* szKey, const float* afValues, uint32_t uCount) override
    {
        Set(szSection, szKey, Ini::FormatFloats(afValues, uCount).c_str());
    }

    uint32_t GetColor(const char* szSection, const char* szKey) override
    {
        const char* sz = Get(szSection, szKey);
        return sz ? Ini::ParseColor(sz) : 0;
    }

    bool HasSection(const char* szSection) override { return SectionRecords(szSection) != nullptr; }
    bool HasKey(const char* szSection, const char* szKey) override { return FindKey(szSection, szKey) != nullptr; }

    // Duplicate names appear once per record, but looking one up by name reaches only the latest
    // of them.
    RCPtr<IEnum> EnumSections() override
    {
        std::vector<std::string> names;
        for (const IniSection& section : m_sections) names.push_back(section.strName);
        return RCPtr<IEnum>(new CNameEnum(std::move(names)));
    }

    RCPtr<IEnum> EnumKeys(const char* szSection) override
    {
        std::vector<std::string> names;
        if (std::vector<SectionIt>* pRecords = SectionRecords(szSection))
            for (const IniLine& line : pRecords->back()->lines)
                if (!line.strName.empty()) names.push_back(line.strName);
        return RCPtr<IEnum>(new CNameEnum(std::move(names)));
    }

    bool Write(const RCPtr<IBlock>& pBlock) override
    {
        std::string text;
        for (const IniSection& section : m_sections) {
            Ini::AppendHeader(text, section.strName, section.strComment);
            for (const IniLine& line : section.lines) {
                if (line.strName.empty()) Ini::AppendCommentLine(text, line.strComment);
                else Ini::AppendKeyLine(text, line.strName, line.strValue, line.strComment);
            }
            // The blank line between sections is only for the eye; Parse skips runs of line ends,
            // so it does not come back as a record.
            text.append("\r\n");
        }
        // The size is set first so that a shorter text leaves no tail of the old content behind.
        pBlock->SetSize(static_cast<uint32_t>(text.size()));
        pBlock->Write(0, text.data(), static_cast<uint32_t>(text.size()));
        return true;
    }

    bool Save(const char* szPath) override
    {
        RCPtr<IBlock> pBlock = FSOpen(szPath, FS::omWrite | FS::omCreate | FS::omTruncate);
        return pBlock && Write(pBlock);
    }

    bool Read(const RCPtr<IBlock>& pBlock) override
    {
        // The indexes are cleared together with the lists, as their iterators would otherwise
        // refer to freed records.
        m_sections.clear();
        m_sectionIndex.clear();
        m_keys.clear();
        const uint32_t uSize = pBlock->GetSize();
        std::string text(uSize, '\0');
        pBlock->Read(0, text.data(), uSize);
        Parse(text);
        return true;
    }

    bool Load(const char* szPath) override
    {
        // When the open yields no block, Read is not reached and the store keeps its content.
        RCPtr<IBlock> pBlock = FSOpen(szPath, FS::omRead);
        return pBlock && Read(pBlock);
    }

private:
    // The key must be present in the map; this is not checked. A vector that becomes empty is
    // removed with its key, because lookups call back() on whatever they find and HasSection takes
    // an entry as proof that the section exists.
    template <class Map, class It>
    static void Unindex(Map& map, const typename Map::key_type& key, It record)
    {
        const auto it = map.find(key);
        std::erase(it->second, record);
        if (it->second.empty()) map.erase(it);
    }

    // The records of one name, oldest first and never empty, or null. The pointer holds until the
    // last of them is removed.
    std::vector<SectionIt>* SectionRecords(const char* szSection)
    {
        const auto it = m_sectionIndex.find(Fold(szSection));
        return it == m_sectionIndex.end() ? nullptr : &it->second;
    }

    // Searches only the latest section of the name. After "[A]", "x=1", "[a]", "y=2", the key x of
    // section A is not found, although its line is still stored and written. Use the answer at
    // once: adding an equal key can move the vector it points into.
    const LineIt* FindKey(const char* szSection, const char* szKey)
    {
        std::vector<SectionIt>* pRecords = SectionRecords(szSection);
        if (!pRecords) return nullptr;
        const auto it = m_keys.find(KeyId{&*pRecords->back(), Fold(szKey)});
        return it == m_keys.end() ? nullptr : &it->second.back();
    }

    // Adds a record even when the name exists, which is how duplicates in a file survive. Being
    // last in its vector, the new one is what lookups find from now on.
    SectionIt AddSection(std::string_view name, std::string_view comment)
    {
        m_sections.push_back({std::string(name), std::string(comment), {}});
        const SectionIt section = std::prev(m_sections.end());
        m_sectionIndex[Fold(name)].push_back(section);
        return section;
    }

    SectionIt FindOrAddSection(const char* szSection)
    {
        std::vector<SectionIt>* pRecords = SectionRecords(szSection);
        return pRecords ? pRecords->back() : AddSection(szSection, {});
    }

    // Call it after the line is in the section's list, in file order, so that the last entry is
    // the latest line. Comment lines get no entry, and the removal code skips them by the same
    // test.
    void IndexKey(SectionIt section, LineIt line)
    {
        if (!line->strName.empty()) m_keys[KeyId{&*section, Fold(line->strName)}].push_back(line);
    }

    // Lines end at CR or LF; runs of them carry nothing. A line cut off by the
    // end of the text still counts as a key or comment, but not as the first
    // header: a file that is one header without a line end stays empty.
    void Parse(std::string_view text)
    {
        // Stays at end() until the first header, and lines met before that are dropped.
        SectionIt current = m_sections.end();
        size_t pos = 0;
        while (true) {
            pos = text.find_first_not_of("\r\n", pos);
            if (pos == std::string_view::npos) return;
            const size_t end = text.find_first_of("\r\n", pos);
            const bool bLast = end == std::string_view::npos;
            const std::string_view line = text.substr(pos, bLast ? std::string_view::npos : end - pos);
            pos = end;

            // Texts leave the store as C strings, so a NUL ends a line's text.
            const Ini::SplitLine split = Ini::Split(line.substr(0, line.find('\0')));
            if (Ini::IsHeader(split.name)) {
                if (current == m_sections.end() && bLast) return;
                current = AddSection(split.name.substr(1, split.name.size() - 2), split.comment);
            } else if (current != m_sections.end() && !(split.name.empty() && split.comment.empty())) {
                // A line with neither name nor comment, such as "=5" or a lone ";", does not reach
                // this point. One with only a comment is stored with an empty name.
                current->lines.push_back({std::string(split.name), std::string(split.value), std::string(split.comment)});
                IndexKey(current, std::prev(current->lines.end()));
            }
            if (bLast) return;
        }
    }

    // Every section in file order; the owner of all records.
    std::list<IniSection> m_sections;
    std::unordered_map<std::string, std::vector<SectionIt>> m_sectionIndex;
    // Named lines by section address and folded name, oldest first. Comment lines are not in here.
    std::unordered_map<KeyId, std::vector<LineIt>, KeyIdHash> m_keys;
};

} // namespace

RCPtr<IIni> CreateIni() { return RCPtr<IIni>(new CHashIni); }

RCPtr<IIni> LoadIniFile(const char* szPath)
{
    RCPtr<IIni> pIni = CreateIni();
    pIni->Load(szPath);
    return pIni;
}

// Comments are not carried over, and a source section without keys is not created in the
// destination.
void MergeIni(const RCPtr<IIni>& pDest, const RCPtr<IIni>& pSource)
{
    RCPtr<IIni::IEnum> sections = pSource->EnumSections();
    while (sections->Next()) {
        const char* szSection = sections->Name();
        // A key that occurs twice is listed twice, but Get answers the later value both times, so
        // the destination ends up with that value in one line.
        RCPtr<IIni::IEnum> keys = pSource->EnumKeys(szSection);
        while (keys->Next()) pDest->Set(szSection, keys->Name(), pSource->Get(szSection, keys->Name()));
    }
}

} // namespace BAS
