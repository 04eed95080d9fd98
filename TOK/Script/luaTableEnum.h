#pragma once
// Engine code walks script tables named by a dotted path (the shadow-bias
// table, the registers of a post-processing effect) without stack code of
// its own. An enumerator keeps its traversal on the main script state's
// stack: while valid, the entry's key is just below the top and its value
// at the top. Releasing it cuts the stack back to where it found it, so
// enumerators nest and must be released inner first. The caller keeps
// every other user of the main state away meanwhile.
#include <string>

#include "BAS/Core/crException.h"
#include "BAS/Core/crRefCount.h"

namespace TOK {

// A path step that is missing or no table; the stack is as before the call.
class CLuaTableReaderException : public BAS::Exception {};

class CBaseTableEnum : public BAS::CRefCounted {
public:
    bool IsValid() const { return m_bValid; }

protected:
    // Resolves the path and stands before the first entry.
    explicit CBaseTableEnum(const std::string& strPath);
    ~CBaseTableEnum() override;

    // Moves to the next entry whose value is of a type the test accepts.
    void Advance(bool (*pfnQualifies)(int iType));

private:
    int m_iSavedTop;
    int m_iTable;
    bool m_bValid = false;
};

// Stands only on entries whose value is a table.
class CTableEnum : public CBaseTableEnum {
public:
    explicit CTableEnum(const std::string& strPath);
    void Next();
};

// Stands only on entries whose value is a number or a string.
class CValueEnum : public CBaseTableEnum {
public:
    explicit CValueEnum(const std::string& strPath);
    void Next();
};

// The path is formatted printf-style, whole at any length; either throws
// CLuaTableReaderException.
BAS::RCPtr<CTableEnum> NewLuaTableEnum(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
BAS::RCPtr<CValueEnum> NewLuaValueEnum(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

// The current key as text: a string as it is, a number in decimal, else
// empty. The key itself stays as it is, so the walk can go on.
std::string GetLuaEnumKey();
// The same for the value at the top of the main state's stack.
std::string GetLuaTopString();

} // namespace TOK
