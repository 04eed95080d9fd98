#pragma once
// Ini stores: the content of one ini text file in memory. Sections hold key
// lines (name, value, comment) and comment lines in file order; names compare
// ignoring the case of A to Z. Duplicates are kept and written back, and a
// lookup finds the later one. Reading and writing keep order and comments, so
// a file read and saved again keeps its shape.
//
// Text format: lines end at CR or LF; ';' starts a comment; the first '='
// splits name from value, both trimmed of blanks and tabs; "[name]" opens a
// section; lines before the first section are dropped. Nothing can be quoted,
// so Set refuses a text that could not be read back (ExIniNotRepresentable).
#include <cstdint>

#include "BAS/Files/blk.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

// A section, key or value that the text format cannot hold: a ';' or a line
// break anywhere, a '=' in a name, a key that is empty or reads as a header.
class ExIniNotRepresentable : public Exception {};

class IIni : public virtual IRefCounted {
public:
    // Stands before its first item; Name is null once Next has answered false.
    class IEnum : public virtual IRefCounted {
    public:
        virtual bool Next() = 0;
        virtual const char* Name() = 0;
    };

    // Null when the section or the key is missing. The text stays valid until
    // the key is changed or removed.
    virtual const char* Get(const char* szSection, const char* szKey) = 0;
    // Decimal or "0x" hexadecimal with an optional sign; 0 when missing or malformed.
    virtual int32_t GetInt(const char* szSection, const char* szKey) = 0;
    // Creates the section and the key when missing; an existing key keeps its
    // place and its comment.
    virtual void Set(const char* szSection, const char* szKey, const char* szValue) = 0;
    virtual void SetInt(const char* szSection, const char* szKey, int32_t iValue) = 0;
    virtual void RemoveSection(const char* szSection) = 0;
    virtual void RemoveKey(const char* szSection, const char* szKey) = 0;
    virtual bool GetFloat(const char* szSection, const char* szKey, float& fOut) = 0;
    // 0 when missing.
    virtual float GetFloat(const char* szSection, const char* szKey) = 0;
    // Comma-separated; true when all uCount were found (those found are stored).
    virtual bool GetFloats(const char* szSection, const char* szKey, float* afOut, uint32_t uCount) = 0;
    virtual void SetFloats(const char* szSection, const char* szKey, const float* afValues, uint32_t uCount) = 0;
    // 0xAARRGGBB from "red, green, blue[, alpha]"; alpha 255 when not given; 0 when missing.
    virtual uint32_t GetColor(const char* szSection, const char* szKey) = 0;
    virtual bool HasSection(const char* szSection) = 0;
    virtual bool HasKey(const char* szSection, const char* szKey) = 0;
    // All section records in file order, duplicates included.
    virtual RCPtr<IEnum> EnumSections() = 0;
    // Key names of the section in file order, comment lines left out.
    virtual RCPtr<IEnum> EnumKeys(const char* szSection) = 0;
    // Replaces the block's content by the store's text.
    virtual bool Write(const RCPtr<IBlock>& pBlock) = 0;
    // Through the global file system; false when the open yields no block.
    virtual bool Save(const char* szPath) = 0;
    // Replaces the whole store by the block's text.
    virtual bool Read(const RCPtr<IBlock>& pBlock) = 0;
    virtual bool Load(const char* szPath) = 0;
};

RCPtr<IIni> CreateIni();
// The store whatever Load answered: an unreadable file gives an empty store.
RCPtr<IIni> LoadIniFile(const char* szPath);
// Sets every key of the source into the destination, section by section:
// existing keys change in place, new ones are appended, the later file wins.
void MergeIni(const RCPtr<IIni>& pDest, const RCPtr<IIni>& pSource);

} // namespace BAS
