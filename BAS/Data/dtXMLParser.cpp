// The XML parser over expat. Elements live on an open-element stack from
// their start tag to their end tag. Exceptions never cross expat's C frames:
// a handler that fails stores its exception and stops the parser, and Parse
// rethrows it once expat has returned.
#include "BAS/Data/dtXMLParser.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "BAS/Data/dtNumText.h"
#include "BAS/Core/memAlloc.h"

namespace BAS {

namespace {

// Expat's memory through the engine allocator. Each block carries its size in
// a header kept at full alignment, so expat's structures stay aligned.
constexpr size_t kHeader = alignof(std::max_align_t);

void* XmlAlloc(size_t uSize)
{
    // Keeps the sum with the header within the allocator's 32-bit size; a null return is how expat
    // learns that memory ran out.
    if (uSize > UINT32_MAX - kHeader) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalAllocator().Alloc(static_cast<uint32_t>(uSize + kHeader)));
    if (!p) return nullptr;
    const uint32_t u32 = static_cast<uint32_t>(uSize);
    std::memcpy(p, &u32, sizeof u32);
    // Expat sees only the address after the header. With a 16-byte header, a request for 100 bytes
    // allocates 116 and returns the block plus 16; XmlFree and XmlRealloc step back by the same
    // amount.
    return p + kHeader;
}

void XmlFree(void* p)
{
    if (p) GlobalAllocator().Free(static_cast<uint8_t*>(p) - kHeader);
}

// Follows the contract of realloc: a null block allocates, size zero frees, and a failed
// allocation leaves the old block intact for expat. It always moves the data to a new block.
void* XmlRealloc(void* p, size_t uSize)
{
    if (!p) return XmlAlloc(uSize);
    if (uSize == 0) {
        XmlFree(p);
        return nullptr;
    }
    void* pNew = XmlAlloc(uSize);
    if (!pNew) return nullptr;
    uint32_t uOld;
    std::memcpy(&uOld, static_cast<uint8_t*>(p) - kHeader, sizeof uOld);
    // The smaller of the two sizes, so growing never reads past the old block and shrinking never
    // writes past the new one.
    std::memcpy(pNew, p, std::min<size_t>(uOld, uSize));
    XmlFree(p);
    return pNew;
}

const XML_Memory_Handling_Suite kMemorySuite = {XmlAlloc, XmlRealloc, XmlFree};

// Only text with a comma is copied, because the source is the element's stored attribute value and
// must stay as the document gave it.
float ParseFloat(const char* sz)
{
    const char* pComma = std::strchr(sz, ',');
    if (!pComma) return static_cast<float>(AtofC(sz));
    std::string copy(sz);
    copy[pComma - sz] = '.';
    return static_cast<float>(AtofC(copy.c_str()));
}

struct XmlAttribute {
    StringKey key;
    std::string strName;
    std::string strValue;
};

class CXmlParser;

// The element handed to the reader. The parser keeps one per nesting depth and refills it through
// Reset, so an element and the pointers its getters return hold only until the next start tag at
// the same depth. Parent and parser are plain pointers: the parser owns every element, and a
// parent stays open while its children are.
class CXmlElement : public IXmlElement {
public:
    explicit CXmlElement(CXmlParser* pParser) : m_pParser(pParser) {}

    // Makes this object the element of a new start tag, keeping the
    // capacity of its texts and attributes from earlier elements.
    void Reset(const char* szName, StringKey key, CXmlElement* pParent, int32_t iLine, const char** aszAttrs,
               StringKey (*pfnKey)(CXmlParser&, const char*))
    {
        m_strName.assign(szName);
        m_key = key;
        m_pParent = pParent;
        m_iLine = iLine;
        // Text arrives after the start tag, so what the last element at this depth gathered must
        // go first.
        m_strText.clear();
        size_t n = 0;
        for (; aszAttrs[0]; aszAttrs += 2, ++n) {
            // Grows only when this tag has more attributes than any earlier one at this depth;
            // otherwise the old entry and its string capacity are reused.
            if (n == m_attrs.size()) m_attrs.emplace_back();
            XmlAttribute& attr = m_attrs[n];
            // The key function is passed in because CXmlParser is still an incomplete type here.
            attr.key = pfnKey(*m_pParser, aszAttrs[0]);
            attr.strName.assign(aszAttrs[0]);
            attr.strValue.assign(aszAttrs[1]);
        }
        // Sets the visible range. After a tag with five attributes, one with two leaves three
        // stale entries behind it, which is why the getters test against m_nAttrs and not the
        // vector's size.
        m_nAttrs = n;
    }

    IXmlParser* GetParser() override;
    const char* GetName() override { return m_strName.c_str(); }
    StringKey GetKey() override { return m_key; }
    IXmlElement* GetParent() override { return m_pParent; }
    int32_t GetLine() override { return m_iLine; }
    StringKey GetAttrKey(uint32_t uIndex) override
    {
        return uIndex < m_nAttrs ? m_attrs[uIndex].key : StringKey::Null();
    }
    const char* GetAttr(StringKey key) override
    {
        // A linear search over the live entries only; the vector's size would let attributes of an
        // earlier element show through.
        for (size_t i = 0; i < m_nAttrs; ++i)
            if (m_attrs[i].key == key) return m_attrs[i].strValue.c_str();
        return nullptr;
    }
    int32_t GetAttrInt(StringKey key) override
    {
        const char* sz = GetAttr(key);
        return sz ? AtoiC(sz) : 0;
    }
    float GetAttrFloat(StringKey key) override
    {
        const char* sz = GetAttr(key);
        return sz ? ParseFloat(sz) : 0.0f;
    }
    std::string& GetAttrString(std::string& strOut, StringKey key) override
    {
        const char* sz = GetAttr(key);
        strOut = sz ? sz : "";
        return strOut;
    }
    uint32_t GetAttrCount() override { return static_cast<uint32_t>(m_nAttrs); }
    const char* GetAttrName(uint32_t uIndex) override
    {
        return uIndex < m_nAttrs ? m_attrs[uIndex].strName.c_str() : nullptr;
    }
    const char* GetAttrValue(uint32_t uIndex) override
    {
        return uIndex < m_nAttrs ? m_attrs[uIndex].strValue.c_str() : nullptr;
    }
    const char* GetText() override { return m_strText.c_str(); }
    uint32_t GetTextLength() override { return static_cast<uint32_t>(m_strText.size()); }

    // Appends, since expat may deliver one run of text in several calls and child elements split
    // it: <a>x<b/>y</a> gives a the text "xy".
    void AppendText(const char* p, int iLen) { m_strText.append(p, static_cast<size_t>(iLen)); }

private:
    std::string m_strName;
    StringKey m_key;
    std::string m_strText;
    CXmlElement* m_pParent = nullptr;
    CXmlParser* m_pParser;
    int32_t m_iLine = 0;
    // Only the first m_nAttrs are the element's; the rest keep capacity.
    std::vector<XmlAttribute> m_attrs;
    size_t m_nAttrs = 0;
};

// Turns expat's error code into the matching exception class. Every case throws, so none needs a
// break, and a code without a class of its own ends as the base ExXmlException.
[[noreturn]] void ThrowForCode(int32_t iCode)
{
    using namespace XML;
    switch (iCode) {
    case XML_ERROR_NO_MEMORY: BAS_THROW(ExXmlNoMemory);
    case XML_ERROR_SYNTAX: BAS_THROW(ExXmlSyntax);
    case XML_ERROR_NO_ELEMENTS: BAS_THROW(ExXmlNoElements);
    case XML_ERROR_INVALID_TOKEN: BAS_THROW(ExXmlInvalidToken);
    case XML_ERROR_UNCLOSED_TOKEN: BAS_THROW(ExXmlUnclosedToken);
    case XML_ERROR_PARTIAL_CHAR: BAS_THROW(ExXmlPartialChar);
    case XML_ERROR_TAG_MISMATCH: BAS_THROW(ExXmlTagMismatch);
    case XML_ERROR_DUPLICATE_ATTRIBUTE: BAS_THROW(ExXmlDuplicateAttribute);
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: BAS_THROW(ExXmlJunkAfterDocElement);
    case XML_ERROR_PARAM_ENTITY_REF: BAS_THROW(ExXmlParamEntityRef);
    case XML_ERROR_UNDEFINED_ENTITY: BAS_THROW(ExXmlUndefinedEntity);
    case XML_ERROR_RECURSIVE_ENTITY_REF: BAS_THROW(ExXmlRecursiveEntityRef);
    case XML_ERROR_ASYNC_ENTITY: BAS_THROW(ExXmlAsyncEntity);
    case XML_ERROR_BAD_CHAR_REF: BAS_THROW(ExXmlBadCharRef);
    case XML_ERROR_BINARY_ENTITY_REF: BAS_THROW(ExXmlBinaryEntityRef);
    case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF: BAS_THROW(ExXmlAttrExtrnEntityRef);
    case XML_ERROR_MISPLACED_XML_PI: BAS_THROW(ExXmlMisplacedXmlPi);
    case XML_ERROR_UNKNOWN_ENCODING: BAS_THROW(ExXmlUnknownEncoding);
    case XML_ERROR_INCORRECT_ENCODING: BAS_THROW(ExXmlIncorectEncoding);
    case XML_ERROR_UNCLOSED_CDATA_SECTION: BAS_THROW(ExXmlUnclosedCDataSection);
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING: BAS_THROW(ExXmlExternalEntityHandling);
    case XML_ERROR_NOT_STANDALONE: BAS_THROW(ExXmlNotStandalone);
    case XML_ERROR_UNEXPECTED_STATE: BAS_THROW(ExXmlUnexpectedState);
    case XML_ERROR_ENTITY_DECLARED_IN_PE: BAS_THROW(ExXmlEntityDeclaredInPe);
    case XML_ERROR_FEATURE_REQUIRES_XML_DTD: BAS_THROW(ExXmlFeatureRequestedInDtd);
    case XML_ERROR_CANT_CHANGE_FEATURE_ONCE_PARSING: BAS_THROW(ExXmlCantChangeFeatureOnceParsing);
    case XML_ERROR_UNBOUND_PREFIX: BAS_THROW(ExXmlUnboundPrefix);
    default: BAS_THROW(ExXmlException);
    }
}

// Drives expat and passes its events to the reader. Parse sets the reader, and expat then calls
// OnStart, OnText and OnEnd from inside it, each wrapped in Guarded. Slot m_nDepth - 1 of the
// stack is the innermost open element: in <a><b/><c/></a>, a uses slot 0 while b and c use slot 1
// in turn.
class CXmlParser : public IXmlParser, public CRefCounted {
public:
    CXmlParser() : m_parser(XML_ParserCreate_MM(nullptr, &kMemorySuite, nullptr))
    {
        if (!m_parser) BAS_THROW(XML::ExXmlNoMemory);
        m_stack.reserve(8);
        // Expat hands this pointer back to every handler, where Guarded casts it to the parser
        // again.
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &CXmlParser::OnStart, &CXmlParser::OnEnd);
        XML_SetCharacterDataHandler(m_parser, &CXmlParser::OnText);
    }
    ~CXmlParser() override { XML_ParserFree(m_parser); }
    CXmlParser(const CXmlParser&) = delete;
    CXmlParser& operator=(const CXmlParser&) = delete;

    void Parse(RCPtr<IBlock> pBlock, IXmlReader* pReader) override
    {
        // Checked before the reader is stored or expat is touched, so a refused call changes
        // nothing.
        if (!pBlock || !pReader) BAS_THROW(XML::ExXmlInvalidPointer);
        m_pReader = pReader;
        const uint32_t uSize = pBlock->GetSize();

        // The block is read straight into expat's own buffer, one final
        // piece; only a block past expat's int length is cut up.
        constexpr uint32_t kPiece = 1u << 30;
        XML_Status status = XML_STATUS_OK;
        uint32_t uDone = 0;
        // Runs at least once, so that an empty block also reaches expat. A block of 2^31 + 5 bytes
        // goes in as two pieces of 2^30 and one of 5, and only the last carries the final flag.
        do {
            const uint32_t uLen = std::min(uSize - uDone, kPiece);
            const bool bLast = uDone + uLen == uSize;
            // Reached only for an empty block. The final call without data makes expat report the
            // missing root element as an ordinary error.
            if (uLen == 0) {
                status = XML_Parse(m_parser, "", 0, bLast);
                break;
            }
            // Null with the parser's error code set (no memory, or a parser
            // that has finished its document).
            void* pBuffer = XML_GetBuffer(m_parser, static_cast<int>(uLen));
            if (!pBuffer) {
                status = XML_STATUS_ERROR;
                break;
            }
            pBlock->Read(uDone, pBuffer, uLen);
            status = XML_ParseBuffer(m_parser, static_cast<int>(uLen), bLast);
            uDone += uLen;
        } while (status == XML_STATUS_OK && uDone < uSize);

        // Must come before the status check: stopping the parser also makes expat report an error,
        // which would hide the handler's own exception. The error code and position are left as
        // they were, since the failure is not expat's.
        if (m_pending) {
            m_nDepth = 0;
            // The exchange empties m_pending before throwing, so the stored exception is not kept
            // alive by the parser or raised twice.
            std::rethrow_exception(std::exchange(m_pending, nullptr));
        }
        if (status != XML_STATUS_OK) {
            // Code and position are read from expat before the throw, so that a loader catching
            // the exception can still ask for them.
            m_iErrorCode = XML_GetErrorCode(m_parser);
            m_iErrorLine = static_cast<int32_t>(XML_GetCurrentLineNumber(m_parser));
            m_iErrorColumn = static_cast<int32_t>(XML_GetCurrentColumnNumber(m_parser));
            m_nDepth = 0;
            ThrowForCode(m_iErrorCode);
        }
        // Success clears the error state to the same values a new parser has, so the getters
        // report none.
        m_iErrorCode = 0;
        m_iErrorLine = m_iErrorColumn = -1;
    }

    const char* GetErrorString() override
    {
        // Code 0 means no error, so a parser that has not failed answers null here.
        if (m_iErrorCode < 1 || m_iErrorCode > 40) return nullptr;
        return XML_ErrorString(static_cast<XML_Error>(m_iErrorCode));
    }
    int32_t GetErrorLine() override { return m_iErrorLine; }
    int32_t GetErrorColumn() override { return m_iErrorColumn; }

private:
    // Runs a handler's work; a failure is kept for Parse and stops expat.
    template <class F>
    static void Guarded(void* pUser, F work)
    {
        auto* self = static_cast<CXmlParser*>(pUser);
        // Once a failure is stored, later events are dropped, so the reader gets no further calls
        // and the first exception is not replaced.
        if (self->m_pending) return;  // expat may deliver a last event after the stop
        try {
            work(*self);
        } catch (...) {
            // Nothing may unwind through expat's C code, hence the catch of everything. XML_FALSE
            // makes the stop final, not a pause to resume from.
            self->m_pending = std::current_exception();
            XML_StopParser(self->m_parser, XML_FALSE);
        }
    }

    // The interned key of a name without taking the intern lock each time.
    static StringKey KeyOf(CXmlParser& self, const char* szName)
    {
        // Picks the slot from the address: 0x1040 shifted by 3 is 520, and 520 modulo 32 is slot
        // 8. Names sharing a slot simply replace each other, which costs a new lookup but never
        // gives a wrong key.
        CachedKey& cached = self.m_keys[(reinterpret_cast<uintptr_t>(szName) >> 3) % self.m_keys.size()];
        // The pointer is compared first, so an empty slot with its null name is refilled without
        // its key's text being read. The text comparison then catches a buffer that now holds
        // another name.
        if (cached.szName != szName || std::strcmp(cached.key.c_str(), szName) != 0) cached = {szName, StringKey(szName)};
        return cached.key;
    }

    static void XMLCALL OnStart(void* pUser, const XML_Char* szName, const XML_Char** aszAttrs)
    {
        Guarded(pUser, [&](CXmlParser& self) {
            CXmlElement* pParent = self.m_nDepth ? self.m_stack[self.m_nDepth - 1].get() : nullptr;
            const auto iLine = static_cast<int32_t>(XML_GetCurrentLineNumber(self.m_parser));
            // A new object is made only when the document goes deeper than before. The stack holds
            // pointers, so growing it does not move the elements that children refer to as
            // parents.
            if (self.m_nDepth == self.m_stack.size()) self.m_stack.push_back(std::make_unique<CXmlElement>(&self));
            CXmlElement* pElement = self.m_stack[self.m_nDepth].get();
            pElement->Reset(szName, KeyOf(self, szName), pParent, iLine, aszAttrs, &CXmlParser::KeyOf);
            // Raised before the reader is called, so the element already counts as open during
            // OnElementBegin.
            ++self.m_nDepth;
            self.m_pReader->OnElementBegin(pElement);
        });
    }

    static void XMLCALL OnEnd(void* pUser, const XML_Char*)
    {
        Guarded(pUser, [&](CXmlParser& self) {
            if (self.m_nDepth == 0) BAS_THROW(XML::ExXmlStackError);
            self.m_pReader->OnElementEnd(self.m_stack[self.m_nDepth - 1].get());
            // Lowered only after the reader returns, so the element stays the innermost one during
            // OnElementEnd. If the reader throws, this is skipped and Parse resets the depth.
            --self.m_nDepth;
        });
    }

    static void XMLCALL OnText(void* pUser, const XML_Char* p, int iLen)
    {
        Guarded(pUser, [&](CXmlParser& self) {
            // Character data goes to the innermost open element; with none open it is dropped.
            if (self.m_nDepth) self.m_stack[self.m_nDepth - 1]->AppendText(p, iLen);
        });
    }

    int32_t m_iErrorCode = 0;
    int32_t m_iErrorLine = -1;
    int32_t m_iErrorColumn = -1;
    XML_Parser m_parser;
    IXmlReader* m_pReader = nullptr;
    // The open elements are the first m_nDepth; deeper ones wait for reuse.
    std::vector<std::unique_ptr<CXmlElement>> m_stack;
    // Number of open elements, also the slot the next start tag will use. Parse sets it to 0 on
    // failure, because the end tags of the open elements will not come.
    size_t m_nDepth = 0;
    // Names seen in this document, direct-mapped by expat's pointer to them;
    // checked by text, since expat reuses a tag's buffer for the next name.
    struct CachedKey {
        const char* szName = nullptr;
        StringKey key;
    };
    // Small enough that creating a parser stays a small allocation.
    std::array<CachedKey, 32> m_keys{};
    // The first exception caught in a handler, held from the stop until Parse rethrows it; null
    // while all goes well.
    std::exception_ptr m_pending;
};

// Defined here because converting to IXmlParser needs the complete CXmlParser class.
IXmlParser* CXmlElement::GetParser() { return m_pParser; }

} // namespace

RCPtr<IXmlParser> CreateXmlParser() { return RCPtr<IXmlParser>(new CXmlParser); }

} // namespace BAS
