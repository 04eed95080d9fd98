// The XML parser: element events and texts, typed attribute reads, and the
// exception and error position of each failure.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "BAS/Data/dtXMLParser.h"
#include "tests/BAS/Data/TextBlock.h"

using namespace BAS;

namespace {

// Writes one line per event: "+name(parent)" at the start, "-name:text" at the end.
class CRecorder : public IXmlReader {
public:
    // Appends "!" when the element already holds text at its start. No expected list contains that
    // mark, so a match also proves that text begins empty, even right after a sibling that had
    // some.
    void OnElementBegin(IXmlElement* e) override
    {
        // The root has no parent, which the recorder writes as empty parentheses: "+a()".
        IXmlElement* parent = e->GetParent();
        m_events.push_back("+" + std::string(e->GetName()) + "(" + (parent ? parent->GetName() : "") + ")" +
                           (e->GetTextLength() ? "!" : ""));
    }
    void OnElementEnd(IXmlElement* e) override
    {
        EXPECT_EQ(e->GetKey(), StringKey(e->GetName()));
        // The text is read at the end event because it is complete only then. It holds the
        // element's own pieces joined together without those of its children: "x<b>y</b>z" inside
        // a gives "-a:xz".
        m_events.push_back("-" + std::string(e->GetName()) + ":" + e->GetText());
    }
    std::vector<std::string> m_events;
};

// Calls a check on the first element named "t".
template <class F>
class CAttrReader : public IXmlReader {
public:
    explicit CAttrReader(F check) : m_check(check) {}
    void OnElementBegin(IXmlElement* e) override
    {
        // The check runs inside the begin event, so attributes can be read there but the element's
        // text has not arrived yet.
        if (std::string(e->GetName()) == "t") m_check(e);
    }
    void OnElementEnd(IXmlElement*) override {}
    F m_check;
};

// The document must contain an element named "t", because the checks run only from its begin
// event. Lambdas passed here may capture locals by reference, since the parse is over before this
// returns.
template <class F>
void WithElement(const std::string& xml, F check)
{
    CAttrReader<F> reader(check);
    CreateXmlParser()->Parse(TextBlock(xml), &reader);
}

// Has no relation to the parser's own exception classes, so catching it shows that a reader's
// exception passes through Parse unchanged.
struct ReaderFailure {};

class CThrower : public IXmlReader {
public:
    void OnElementBegin(IXmlElement* e) override
    {
        if (std::string(e->GetName()) == "bad") throw ReaderFailure{};
    }
    void OnElementEnd(IXmlElement*) override {}
};

} // namespace

TEST(XmlParser, EventsTextsAndParents)
{
    CRecorder reader;
    RCPtr<IXmlParser> parser = CreateXmlParser();
    // The prefix in "my:d" stays part of the name, and both the named entity and the character
    // reference are decoded, which makes "&lt;&#65;" the text "<A".
    parser->Parse(TextBlock("<?xml version=\"1.0\"?>\n<a>x<b>y</b>z<c/><my:d>&lt;&#65;</my:d></a>"), &reader);
    EXPECT_EQ(reader.m_events, (std::vector<std::string>{"+a()", "+b(a)", "-b:y", "+c(a)", "-c:", "+my:d(a)",
                                                          "-my:d:<A", "-a:xz"}));
    // After a successful parse there is no error to report: the string is null and both positions
    // are -1, which no real position can be.
    EXPECT_EQ(parser->GetErrorString(), nullptr);
    EXPECT_EQ(parser->GetErrorLine(), -1);
    EXPECT_EQ(parser->GetErrorColumn(), -1);
}

// The line of each start tag, also for a tag spread over lines and inside text.
TEST(XmlParser, ElementsKnowTheLineOfTheirStartTag)
{
    std::vector<std::string> lines;
    // Records at begin and end alike, so each element gives two entries that must agree on the
    // line.
    auto check = [&](IXmlElement* e) { lines.push_back(std::string(e->GetName()) + std::to_string(e->GetLine())); };
    class CLines : public IXmlReader {
    public:
        explicit CLines(decltype(check)& f) : m_f(f) {}
        void OnElementBegin(IXmlElement* e) override { m_f(e); }
        void OnElementEnd(IXmlElement* e) override { m_f(e); }
        decltype(check)& m_f;
    } reader(check);
    CreateXmlParser()->Parse(TextBlock("<a>\n  <b/>\ntext\n<c\n x='1'>\n</c></a>"), &reader);
    EXPECT_EQ(lines, (std::vector<std::string>{"a1", "b2", "b2", "c4", "c4", "a1"}));
}

// Siblings follow each other with their own attributes only, also where a
// longer list came before.
TEST(XmlParser, SiblingsKeepNothingOfEachOther)
{
    std::vector<std::string> seen;
    auto check = [&](IXmlElement* e) {
        std::string line = std::string(e->GetName()) + ":" + std::to_string(e->GetAttrCount());
        for (const char* szName : {"x", "y", "z"}) {
            // A null result means the attribute is absent and is written as "-", which keeps it
            // apart from an attribute with an empty value.
            const char* szValue = e->GetAttr(StringKey(szName));
            line += std::string(" ") + szName + "=" + (szValue ? szValue : "-");
        }
        seen.push_back(line + " " + e->GetText());
    };
    class CSeen : public IXmlReader {
    public:
        explicit CSeen(decltype(check)& f) : m_f(f) {}
        void OnElementBegin(IXmlElement*) override {}
        void OnElementEnd(IXmlElement* e) override { m_f(e); }
        decltype(check)& m_f;
    } reader(check);
    // The first a carries two attributes, b one and the second a none. Values left over from a
    // longer list would show up as x or y in the later entries, and the text "t" would show up
    // behind them.
    CreateXmlParser()->Parse(TextBlock("<r><a x='1' y='2'>t</a><b z='3'/><a/></r>"), &reader);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:2 x=1 y=2 z=- t", "b:1 x=- y=- z=3 ", "a:0 x=- y=- z=- ",
                                              "r:0 x=- y=- z=- "}));
}

TEST(XmlParser, EncodingFromTheDocument)
{
    CRecorder reader;
    // The byte E9 is a whole character in ISO-8859-1 but not in UTF-8. The reader receives the two
    // UTF-8 bytes C3 A9, so the declared encoding was applied and texts are delivered as UTF-8.
    CreateXmlParser()->Parse(TextBlock("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"), &reader);
    EXPECT_EQ(reader.m_events.back(), "-a:\xC3\xA9");
}

TEST(XmlParser, AttributeReads)
{
    // The table pins down lenient number reading. Integers stop at the first character that does
    // not fit, so "12abc" is 12 and "abc" is 0, and values out of range stick to the int32_t
    // limits. Floats take a comma as the decimal point, so "2,5,1" is 2.5, and they read "0x10" as
    // 16 where the integer read gives 0.
    const StringKey v("v"), missing("missing");
    const struct {
        const char* value;
        int32_t asInt;
        float asFloat;
    } cases[] = {
        {"1,5", 1, 1.5f},      {"2,5,1", 2, 2.5f}, {"abc", 0, 0.0f},  {" -7", -7, -7.0f},
        {"12abc", 12, 12.0f},  {"+3", 3, 3.0f},    {"0.25", 0, 0.25f}, {"99999999999", INT32_MAX, 99999999999.0f},
        {"-99999999999", INT32_MIN, -99999999999.0f}, {"0x10", 0, 16.0f},
    };
    for (const auto& c : cases) {
        WithElement(std::string("<t v=\"") + c.value + "\"/>", [&](IXmlElement* e) {
            EXPECT_EQ(e->GetAttrInt(v), c.asInt) << c.value;
            EXPECT_FLOAT_EQ(e->GetAttrFloat(v), c.asFloat) << c.value;
            std::string text = "old";
            // Comparing addresses proves that the call returns the very string it was given and
            // not another one with equal content.
            EXPECT_EQ(&e->GetAttrString(text, v), &text);
            EXPECT_EQ(text, c.value);
        });
    }
    WithElement("<t a=\"1\" v=\"2\"/>", [&](IXmlElement* e) {
        EXPECT_EQ(e->GetAttrCount(), 2u);
        EXPECT_EQ(e->GetAttrKey(1), v);
        EXPECT_STREQ(e->GetAttrName(0), "a");
        EXPECT_STREQ(e->GetAttrValue(1), "2");
        // Index 2 is one past the last attribute. It gives the null key instead of failing.
        EXPECT_EQ(e->GetAttrKey(2), StringKey::Null());
        EXPECT_EQ(e->GetAttr(missing), nullptr);
        EXPECT_EQ(e->GetAttrInt(missing), 0);
        EXPECT_EQ(e->GetAttrFloat(missing), 0.0f);
        std::string text = "old";
        // A missing attribute overwrites the caller's string with an empty one, so "old" must not
        // survive.
        EXPECT_EQ(e->GetAttrString(text, missing), "");
    });
    WithElement("<t/>", [&](IXmlElement* e) {
        EXPECT_EQ(e->GetAttrCount(), 0u);
        EXPECT_EQ(e->GetAttrKey(0), StringKey::Null());
        EXPECT_EQ(e->GetAttrName(0), nullptr);
        EXPECT_EQ(e->GetAttrValue(0), nullptr);
        EXPECT_NE(dynamic_cast<IXmlParser*>(e->GetParser()), nullptr);
    });
}

TEST(XmlParser, FailuresThrowTheirClassWithPosition)
{
    const struct {
        const char* name;
        std::string xml;
        // Holds the exact class expected. The type_info objects live as long as the program, so
        // keeping a reference is fine.
        const std::type_info& type;
        int32_t line;
    } cases[] = {
        {"mismatch", "<a></b>", typeid(XML::ExXmlTagMismatch), 1},
        {"empty", "", typeid(XML::ExXmlNoElements), 1},
        {"junk", "<a/>text", typeid(XML::ExXmlJunkAfterDocElement), 1},
        {"duplicate", "<a>\n<b x='1' x='2'/></a>", typeid(XML::ExXmlDuplicateAttribute), 2},
        {"entity", "<a>\n\n&nope;</a>", typeid(XML::ExXmlUndefinedEntity), 3},
        {"unclosed", "<a><b>", typeid(XML::ExXmlNoElements), 1},
        {"bad token", "<a><</a>", typeid(XML::ExXmlInvalidToken), 1},
    };
    for (const auto& c : cases) {
        RCPtr<IXmlParser> parser = CreateXmlParser();
        CRecorder reader;
        // The expected class comes from the table at run time, which EXPECT_THROW cannot take, so
        // the exception is caught by its base class and its dynamic type compared. A derived or
        // sibling class would not match.
        try {
            parser->Parse(TextBlock(c.xml), &reader);
            ADD_FAILURE() << c.name << " parsed";
        } catch (const XML::ExXmlException& e) {
            EXPECT_EQ(typeid(e), c.type) << c.name;
        }
        EXPECT_EQ(parser->GetErrorLine(), c.line) << c.name;
        EXPECT_GE(parser->GetErrorColumn(), 0) << c.name;
        EXPECT_NE(parser->GetErrorString(), nullptr) << c.name;
    }
    RCPtr<IXmlParser> parser = CreateXmlParser();
    CRecorder reader;
    EXPECT_THROW(parser->Parse(TextBlock("<a>\n  </b>"), &reader), XML::ExXmlTagMismatch);
    EXPECT_EQ(parser->GetErrorLine(), 2);
    // Columns count from 0 and point at the tag's name here: two spaces, then "</", then b at
    // column 4.
    EXPECT_EQ(parser->GetErrorColumn(), 4);
    EXPECT_STREQ(parser->GetErrorString(), "mismatched tag");
}

TEST(XmlParser, OneDocumentPerParser)
{
    RCPtr<IXmlParser> parser = CreateXmlParser();
    CRecorder reader;
    parser->Parse(TextBlock("<a/>"), &reader);
    try {
        // A parser that has finished one document refuses the next, even with valid input. The
        // exception is the base class itself, not one of the specific ones above.
        parser->Parse(TextBlock("<a/>"), &reader);
        ADD_FAILURE() << "second parse accepted";
    } catch (const XML::ExXmlException& e) {
        EXPECT_EQ(typeid(e), typeid(XML::ExXmlException));
        EXPECT_STREQ(e.GetFile(), "BAS/Data/dtXMLParser");
    }
}

TEST(XmlParser, NullArgumentsAndReaderFailures)
{
    RCPtr<IBlock> block = TextBlock("<a/>");
    CRecorder reader;
    EXPECT_THROW(CreateXmlParser()->Parse(block, nullptr), XML::ExXmlInvalidPointer);
    EXPECT_EQ(block->GetRefCount(), 1);  // the parser let its reference go
    EXPECT_THROW(CreateXmlParser()->Parse(nullptr, &reader), XML::ExXmlInvalidPointer);

    CThrower thrower;
    RCPtr<IXmlParser> parser = CreateXmlParser();
    EXPECT_THROW(parser->Parse(TextBlock("<a><b/><bad><c/></bad></a>"), &thrower), ReaderFailure);
    // An exception from the reader is not a parse error, so the parser still reports no error line
    // although the parse was broken off.
    EXPECT_EQ(parser->GetErrorLine(), -1);
}
