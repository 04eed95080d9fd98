// Parses arbitrary bytes as XML with a reader that reads every attribute in
// every form and walks the parent chain. Only XML exceptions may come out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Data/dtXMLParser.h"

using namespace BAS;

namespace {

class CReadAll : public IXmlReader {
public:
    void OnElementBegin(IXmlElement* e) override { Touch(e); }
    void OnElementEnd(IXmlElement* e) override
    {
        Touch(e);
        m_uBytes += e->GetTextLength();
    }

private:
    void Touch(IXmlElement* e)
    {
        for (uint32_t i = 0; i <= e->GetAttrCount(); ++i) {
            const StringKey key = e->GetAttrKey(i);
            e->GetAttrInt(key);
            e->GetAttrFloat(key);
            std::string text;
            e->GetAttrString(text, key);
            e->GetAttrName(i);
            e->GetAttrValue(i);
        }
        for (IXmlElement* p = e->GetParent(); p; p = p->GetParent()) m_uBytes += p->GetKey().IsEmpty();
    }
    uint64_t m_uBytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x10000) return 0;
    std::vector<uint8_t> copy(data, data + size);
    RCPtr<IXmlParser> parser = CreateXmlParser();
    CReadAll reader;
    try {
        parser->Parse(CreateStaticMemBlock(copy.data(), static_cast<uint32_t>(size)), &reader);
    } catch (const XML::ExXmlException&) {
        parser->GetErrorString();
    }
    return 0;
}
