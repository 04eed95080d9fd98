#pragma once
// Callback XML reading. The parser tokenises a whole block with expat and
// hands each element to the loader's reader as a transient object, from its
// start tag (attributes complete) to its end tag (text complete). No tree is
// built: a reader copies out whatever it needs before OnElementEnd returns.
#include <cstdint>
#include <string>

#include "BAS/Files/blk.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtXMLException.h"

namespace BAS {

class IXmlParser;

class IXmlElement {
public:
    virtual ~IXmlElement() = default;
    virtual IXmlParser* GetParser() = 0;
    virtual const char* GetName() = 0;
    virtual StringKey GetKey() = 0;
    // Null for the root element.
    virtual IXmlElement* GetParent() = 0;
    // The line of the start tag, from 1, for a loader's reports.
    virtual int32_t GetLine() = 0;
    // The null key past the last attribute.
    virtual StringKey GetAttrKey(uint32_t uIndex) = 0;
    // Keys compare by identity. Null when missing.
    virtual const char* GetAttr(StringKey key) = 0;
    // Like atoi; 0 when missing.
    virtual int32_t GetAttrInt(StringKey key) = 0;
    // Like atof after the first comma becomes a point ("0,75" is 0.75); 0 when missing.
    virtual float GetAttrFloat(StringKey key) = 0;
    // Empty when missing.
    virtual std::string& GetAttrString(std::string& strOut, StringKey key) = 0;
    virtual uint32_t GetAttrCount() = 0;
    virtual const char* GetAttrName(uint32_t uIndex) = 0;
    virtual const char* GetAttrValue(uint32_t uIndex) = 0;
    // The character data directly inside the element; empty in OnElementBegin.
    virtual const char* GetText() = 0;
    virtual uint32_t GetTextLength() = 0;
};

// Implemented by loaders; the parser never owns it.
class IXmlReader {
public:
    virtual void OnElementBegin(IXmlElement* pElement) = 0;
    virtual void OnElementEnd(IXmlElement* pElement) = 0;

protected:
    ~IXmlReader() = default;
};

// One parser per document.
class IXmlParser : public virtual IRefCounted {
public:
    // Failures throw the XML exception family; an exception thrown by the
    // reader passes out unchanged.
    virtual void Parse(RCPtr<IBlock> pBlock, IXmlReader* pReader) = 0;
    // expat's text for the last error; null when there is none.
    virtual const char* GetErrorString() = 0;
    // Lines from 1, columns from 0; -1 when there is no error position.
    virtual int32_t GetErrorLine() = 0;
    virtual int32_t GetErrorColumn() = 0;
};

RCPtr<IXmlParser> CreateXmlParser();

} // namespace BAS
