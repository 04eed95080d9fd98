// The effect dialect's parser. Declarations are a small HLSL-like subset:
//   float4 Colour = {1, 0, 1, 1};   texture DiffuseMap;
//   sampler2D DiffuseSampler = sampler_state { Texture = <DiffuseMap>; MinFilter = Linear; };
//   glsl VertexMain { ...GLSL 4.50... }
//   technique Main { pass P0 { VertexShader = VertexMain; PixelShader = PixelMain; ZFunc = <ZFunc>; } }
// Bodies are taken as raw text up to their matching brace and left to the
// device's compiler.
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/D3DX/EffectDesc.h"
#include "Platform/D3DX/EffectText.h"

namespace Platform::D3DX {
namespace {

// Carries the place and text of the first error up through the nested parse calls to ParseEffect,
// so a parse ends at one message.
struct ExParse {
    SourcePlace place;
    std::string strText;
};

// A default Token is the end of the text: its kind is End and its text is empty, which is what
// Next returns when the input runs out.
struct Token {
    enum Kind { End, Name, Number, String, Punct } kind = End;
    std::string text;
    SourcePlace place;

    // Numbers, strings and the end do not match, so a quoted "}" cannot be taken for a closing
    // brace.
    bool Is(const char* sz) const { return (kind == Name || kind == Punct) && text == sz; }
};

// A forward-only cursor that keeps file and line in step with the text it has passed. There is no
// way to hand a token back, so the parser holds the one it has read until it knows what it is. The
// text is borrowed and has to outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // The place is taken after Skip, so it names the line the token stands on, not the one where
    // the previous token ended.
    Token Next()
    {
        Skip();
        Token token;
        token.place = {m_strFile, m_uLine};
        if (m_uPos >= m_text.size()) return token;
        const char c = m_text[m_uPos];
        const size_t uStart = m_uPos;
        if (IsNameStart(c)) {
            while (m_uPos < m_text.size() && IsNameChar(m_text[m_uPos])) ++m_uPos;
            token.kind = Token::Name;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && m_uPos + 1 < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_uPos + 1])))) {
            // Gathers greedily and leaves the judging to NumberOf: "12abc" is one token, refused
            // there. A sign belongs to the number just after an e, so 1e-3 is one token while 1-3
            // is three.
            while (m_uPos < m_text.size() && (IsNameChar(m_text[m_uPos]) || m_text[m_uPos] == '.' ||
                                              ((m_text[m_uPos] == '-' || m_text[m_uPos] == '+') &&
                                               (m_text[m_uPos - 1] == 'e' || m_text[m_uPos - 1] == 'E'))))
                ++m_uPos;
            token.kind = Token::Number;
        } else if (c == '"') {
            // Strings end on their own line and know no escapes; a backslash is an ordinary
            // character. The token's text leaves the quotes out.
            const size_t uEnd = m_text.find_first_of("\"\n", m_uPos + 1);
            if (uEnd == std::string_view::npos || m_text[uEnd] != '"') Fail(token.place, "string without its closing '\"'");
            token.kind = Token::String;
            token.text = std::string(m_text.substr(m_uPos + 1, uEnd - m_uPos - 1));
            m_uPos = uEnd + 1;
            return token;
        } else {
            // Punctuation comes one character at a time. Characters the dialect does not use also
            // end up here and are refused by whichever parser step meets them.
            ++m_uPos;
            token.kind = Token::Punct;
        }
        token.text = std::string(m_text.substr(uStart, m_uPos - uStart));
        return token;
    }

    // The text after an opening brace up to its match, markers turned into
    // GLSL's own #line, which takes no file name.
    std::string Body(const SourcePlace& open)
    {
        std::string text = "#line " + std::to_string(m_uLine) + "\n";
        // The opening brace is already consumed, hence the depth of 1. For "a { b } c }" the depth
        // goes 2, 1, 0 and the text is "a { b } c ".
        for (int iDepth = 1; m_uPos < m_text.size();) {
            const char c = m_text[m_uPos];
            if (c == '\n') {
                text += c;
                ++m_uPos;
                ++m_uLine;
                // Several markers can stand in a row; the last one has set m_uLine, so a single
                // #line for the lot is enough. The newline has been added already, which puts the
                // #line on a line of its own.
                bool bMarked = false;
                while (Marker()) bMarked = true;
                if (bMarked) text += "#line " + std::to_string(m_uLine) + "\n";
                continue;
            }
            ++m_uPos;
            if (c == '{') ++iDepth;
            // The matching brace is consumed but left out of the text, so the next token read is
            // the one after the body.
            if (c == '}' && --iDepth == 0) return text;
            text += c;
        }
        // Reported at the opening brace, since the end of the text would not tell which body ran
        // on.
        Fail(open, "glsl body without its closing '}'");
    }

    [[noreturn]] static void Fail(const SourcePlace& place, std::string strText) { throw ExParse{place, std::move(strText)}; }

private:
    // Passes blanks, newlines and line markers. Together with Body this is where lines are
    // counted, so code that moves the cursor over a newline elsewhere has to count it too.
    void Skip()
    {
        // Markers are otherwise looked for after a newline. The first line has none before it, yet
        // preprocessed text opens with a marker.
        if (m_uPos == 0)
            while (Marker()) {
            }
        while (m_uPos < m_text.size()) {
            const char c = m_text[m_uPos];
            if (c == '\n') {
                ++m_uPos;
                ++m_uLine;
                while (Marker()) {
                }
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_uPos;
            } else {
                return;
            }
        }
    }

    // A marker line at the cursor, which stands at the start of a line.
    bool Marker()
    {
        // The cursor may equal the text's size here, which gives an empty piece and so no marker;
        // beyond the size substr would throw.
        if (m_text.substr(m_uPos, 6) != "#line ") return false;
        // Without a final newline find returns npos, and min turns that into the end of the text.
        const size_t uEnd = std::min(m_text.size(), m_text.find('\n', m_uPos));
        const std::string_view line = m_text.substr(m_uPos + 6, uEnd - m_uPos - 6);
        const size_t uQuote = line.find('"');
        const size_t uClose = line.rfind('"');
        char* pEnd = nullptr;
        // strtoul needs a terminated string, so the digits are copied out of the view. For a line
        // of 12 "a.fx" the quote is at 3, the copy is "12 " and the blank after the digits is
        // trimmed away before the test for leftovers.
        const std::string number(line.substr(0, uQuote));
        const unsigned long uLine = std::strtoul(number.c_str(), &pEnd, 10);
        if (uQuote == std::string_view::npos || uClose == uQuote || uLine == 0 || Trim(std::string_view(pEnd)).size())
            Fail({m_strFile, m_uLine}, "bad line marker");
        m_strFile = std::string(line.substr(uQuote + 1, uClose - uQuote - 1));
        m_uLine = static_cast<uint32_t>(uLine);
        // The marker's own newline is passed without counting it, because the number in the marker
        // is that of the line after it.
        m_uPos = uEnd < m_text.size() ? uEnd + 1 : uEnd;
        return true;
    }

    std::string_view m_text;
    size_t m_uPos = 0;
    // The place reported until a marker names a file.
    std::string m_strFile = "memory";
    uint32_t m_uLine = 1;
};

// The shape a type name stands for. Declaration copies it into the parameter, where it decides
// which initial values are accepted.
struct TypeInfo {
    const char* szName;
    D3DXPARAMETER_CLASS cls;
    D3DXPARAMETER_TYPE type;
    uint32_t uRows, uColumns;
};

// Matched by exact spelling, unlike state names. A type that is not in the table, such as float3x3
// or int2, fails the effect as unknown.
const TypeInfo kTypes[] = {
    {"bool", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1},
    {"int", D3DXPC_SCALAR, D3DXPT_INT, 1, 1},
    {"float", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1},
    {"float2", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 2},
    {"float3", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3},
    {"float4", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4},
    {"float4x4", D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4},
    {"string", D3DXPC_OBJECT, D3DXPT_STRING, 0, 0},
    {"texture", D3DXPC_OBJECT, D3DXPT_TEXTURE, 0, 0},
    {"texture1D", D3DXPC_OBJECT, D3DXPT_TEXTURE1D, 0, 0},
    {"texture2D", D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 0, 0},
    {"texture3D", D3DXPC_OBJECT, D3DXPT_TEXTURE3D, 0, 0},
    {"textureCUBE", D3DXPC_OBJECT, D3DXPT_TEXTURECUBE, 0, 0},
    {"sampler", D3DXPC_OBJECT, D3DXPT_SAMPLER, 0, 0},
    {"sampler1D", D3DXPC_OBJECT, D3DXPT_SAMPLER1D, 0, 0},
    {"sampler2D", D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 0, 0},
    {"sampler3D", D3DXPC_OBJECT, D3DXPT_SAMPLER3D, 0, 0},
    {"samplerCUBE", D3DXPC_OBJECT, D3DXPT_SAMPLERCUBE, 0, 0},
};

// The numbers in the tables below are Direct3D 9's own enumeration values. StateValue returns them
// unchanged, so they must agree with the D3D headers.
struct NamedValue {
    const char* szName;
    uint32_t uValue;
};

// Literal already handles the exact words true and false, for any state. This table catches other
// spellings such as TRUE, as names in it are compared without regard to case.
const NamedValue kBools[] = {{"true", 1}, {"false", 0}};
const NamedValue kCulls[] = {{"None", 1}, {"CW", 2}, {"CCW", 3}};
const NamedValue kCompares[] = {{"Never", 1},   {"Less", 2},     {"Equal", 3},        {"LessEqual", 4},
                                {"Greater", 5}, {"NotEqual", 6}, {"GreaterEqual", 7}, {"Always", 8}};
const NamedValue kBlends[] = {{"Zero", 1},        {"One", 2},          {"SrcColor", 3},  {"InvSrcColor", 4},
                              {"SrcAlpha", 5},    {"InvSrcAlpha", 6},  {"DestAlpha", 7}, {"InvDestAlpha", 8},
                              {"DestColor", 9},   {"InvDestColor", 10}};
const NamedValue kBlendOps[] = {{"Add", 1}, {"Subtract", 2}, {"RevSubtract", 3}, {"Min", 4}, {"Max", 5}};
const NamedValue kFills[] = {{"Point", 1}, {"Wireframe", 2}, {"Solid", 3}};
const NamedValue kFilters[] = {{"None", 0}, {"Point", 1}, {"Linear", 2}, {"Anisotropic", 3}};
const NamedValue kAddresses[] = {{"Wrap", 1}, {"Mirror", 2}, {"Clamp", 3}, {"Border", 4}};

// An empty table means that the state has no named values and takes numbers, or true and false.
struct ValueTable {
    const NamedValue* pValues = nullptr;
    size_t uCount = 0;
};

// Deduces the count from the array, so a value added to a table cannot leave its length behind.
template <size_t N>
constexpr ValueTable Table(const NamedValue (&values)[N])
{
    return {values, N};
}

struct StateInfo {
    const char* szName;
    uint32_t uState;
    ValueTable values;
    // Direct3D passes states as 32-bit integers; a float state carries the bits of its float in
    // one.
    bool bFloat;
};

// The render states an effect may set; Assignment refuses other names. A state with named values
// also accepts a plain number, so ZFunc = 4 equals ZFunc = LessEqual, and the number is not
// checked against the table.
const StateInfo kRenderStates[] = {
    {"ZEnable", D3DRS_ZENABLE, Table(kBools), false},
    {"FillMode", D3DRS_FILLMODE, Table(kFills), false},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE, Table(kBools), false},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, Table(kBools), false},
    {"SrcBlend", D3DRS_SRCBLEND, Table(kBlends), false},
    {"DestBlend", D3DRS_DESTBLEND, Table(kBlends), false},
    {"CullMode", D3DRS_CULLMODE, Table(kCulls), false},
    {"ZFunc", D3DRS_ZFUNC, Table(kCompares), false},
    {"AlphaRef", D3DRS_ALPHAREF, {}, false},
    {"AlphaFunc", D3DRS_ALPHAFUNC, Table(kCompares), false},
    {"DitherEnable", D3DRS_DITHERENABLE, Table(kBools), false},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, Table(kBools), false},
    {"Lighting", D3DRS_LIGHTING, Table(kBools), false},
    {"ClipPlaneEnable", D3DRS_CLIPPLANEENABLE, {}, false},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, {}, false},
    {"BlendOp", D3DRS_BLENDOP, Table(kBlendOps), false},
    {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE, Table(kBools), false},
    {"SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS, {}, true},
    {"DepthBias", D3DRS_DEPTHBIAS, {}, true},
};

// Texture is missing here because SamplerState handles it itself: it names a parameter and not a
// value.
const StateInfo kSamplerStates[] = {
    {"AddressU", D3DSAMP_ADDRESSU, Table(kAddresses), false},
    {"AddressV", D3DSAMP_ADDRESSV, Table(kAddresses), false},
    {"AddressW", D3DSAMP_ADDRESSW, Table(kAddresses), false},
    {"BorderColor", D3DSAMP_BORDERCOLOR, {}, false},
    {"MagFilter", D3DSAMP_MAGFILTER, Table(kFilters), false},
    {"MinFilter", D3DSAMP_MINFILTER, Table(kFilters), false},
    {"MipFilter", D3DSAMP_MIPFILTER, Table(kFilters), false},
    {"MipMapLodBias", D3DSAMP_MIPMAPLODBIAS, {}, true},
    {"MaxMipLevel", D3DSAMP_MAXMIPLEVEL, {}, false},
    {"MaxAnisotropy", D3DSAMP_MAXANISOTROPY, {}, false},
};

// Returns an entry of the static table, so the pointer stays valid, or null for an unknown name.
// Callers turn null into an error at the name's place.
template <size_t N>
const StateInfo* FindState(const StateInfo (&states)[N], const std::string& name)
{
    for (const StateInfo& info : states)
        if (::strcasecmp(info.szName, name.c_str()) == 0) return &info;
    return nullptr;
}

// Keeps the bit pattern and does not convert: 1.0f gives 0x3F800000. The memcpy avoids reading the
// float through a pointer of another type, which is undefined.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A recursive descent over the lexer's tokens. Parameters and bodies are looked up in m_desc at
// the moment a name is read, so they must be declared above their first use. Results go straight
// into m_desc, which is left half filled when an error is thrown; ParseEffect clears it.
class Parser {
public:
    Parser(std::string_view text, EffectDesc& desc) : m_lexer(text), m_desc(desc) {}

    void Effect()
    {
        for (Token token = m_lexer.Next(); token.kind != Token::End; token = m_lexer.Next()) {
            if (token.Is("technique")) {
                Technique();
            } else if (token.Is("glsl")) {
                Body();
            } else if (token.kind == Token::Name) {
                while (token.Is("uniform") || token.Is("static") || token.Is("const")) token = m_lexer.Next();
                // The qualifiers were skipped in whatever order and number they came; they leave
                // no trace in the description.
                Declaration(token);
            } else {
                Lexer::Fail(token.place, "unexpected '" + token.text + "'");
            }
            // Remembers where the latest declaration began, as the place to report when no
            // technique turns up.
            m_endPlace = token.place;
        }
        if (m_desc.techniques.empty()) Lexer::Fail(m_endPlace, "the effect has no technique");
    }

private:
    Token Expect(const char* sz)
    {
        Token token = m_lexer.Next();
        if (!token.Is(sz)) Unexpected(token, std::string("'") + sz + "'");
        return token;
    }

    Token ExpectName(const char* szWhat)
    {
        Token token = m_lexer.Next();
        if (token.kind != Token::Name) Unexpected(token, szWhat);
        return token;
    }

    [[noreturn]] static void Unexpected(const Token& token, const std::string& strWanted)
    {
        Lexer::Fail(token.place, strWanted + " expected, not " +
                                     (token.kind == Token::End ? std::string("the end") : "'" + token.text + "'"));
    }

    // Compares with case and returns -1 when nothing matches. References are kept as indexes
    // because the vectors move their items as they grow; an index holds, since the parser only
    // appends.
    template <class T>
    static int32_t IndexByName(const std::vector<T>& items, const std::string& name)
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].strName == name) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t FindParameter(const std::string& name) const { return IndexByName(m_desc.parameters, name); }
    int32_t FindBody(const std::string& name) const { return IndexByName(m_desc.bodies, name); }

    // The whole token has to be used up. Hexadecimal goes through strtoull, and a double holds
    // 32-bit values such as 0xFFFFFFFF exactly. The suffix f is dropped for decimals alone, since
    // in 0xFF it is a digit.
    static double NumberOf(const Token& token)
    {
        const char* sz = token.text.c_str();
        char* pEnd = nullptr;
        const bool bHex = token.text.size() > 2 && sz[0] == '0' && (sz[1] == 'x' || sz[1] == 'X');
        const double d = bHex ? static_cast<double>(std::strtoull(sz, &pEnd, 16)) : std::strtod(sz, &pEnd);
        if (!bHex && (*pEnd == 'f' || *pEnd == 'F')) ++pEnd;
        if (*pEnd || pEnd == sz) Lexer::Fail(token.place, "bad number '" + token.text + "'");
        return d;
    }

    // A number, possibly negative, or true or false.
    double Literal(const Token& first)
    {
        // The caller has already consumed the first token; another is read only after a minus
        // sign.
        Token token = first;
        const bool bNegative = token.Is("-");
        if (bNegative) token = m_lexer.Next();
        // A sign before true or false is refused: after a minus the token has to be a number.
        if (!bNegative && (token.Is("true") || token.Is("false"))) return token.Is("true") ? 1.0 : 0.0;
        if (token.kind != Token::Number) Unexpected(token, "a number");
        const double d = NumberOf(token);
        return bNegative ? -d : d;
    }

    // Starts with the type token consumed and reads through the closing semicolon.
    void Declaration(const Token& typeToken)
    {
        const TypeInfo* pType = nullptr;
        for (const TypeInfo& info : kTypes)
            if (typeToken.text == info.szName) pType = &info;
        if (!pType) Lexer::Fail(typeToken.place, "unknown type '" + typeToken.text + "'");
        const Token nameToken = ExpectName("a parameter name");
        // Parameters and glsl bodies are looked up in separate lists, so one of each may share a
        // name.
        if (FindParameter(nameToken.text) >= 0) Lexer::Fail(nameToken.place, "'" + nameToken.text + "' declared twice");
        EffectParameter p;
        p.strName = nameToken.text;
        p.cls = pType->cls;
        p.type = pType->type;
        p.uRows = pType->uRows;
        p.uColumns = pType->uColumns;
        Token token = m_lexer.Next();
        if (token.Is("[")) {
            const Token count = m_lexer.Next();
            // A token that is no number becomes 0 and fails the range test below with the same
            // message.
            const double d = count.kind == Token::Number ? NumberOf(count) : 0.0;
            if (d < 1.0 || d > 4096.0 || d != std::floor(d)) Unexpected(count, "an element count of 1 to 4096");
            // Tests the element type, so float2 to float4 and float4x4 may be arrays as well as
            // float.
            if (p.type != D3DXPT_FLOAT) Lexer::Fail(count.place, "only float parameters can be arrays");
            p.uElements = static_cast<uint32_t>(d);
            Expect("]");
            token = m_lexer.Next();
        }
        if (token.Is("<")) Lexer::Fail(token.place, "annotations are not supported");
        if (token.Is(":")) Lexer::Fail(token.place, "semantics are not supported");
        // Zeros are the value of a parameter without an initializer. The size set here is also the
        // count Initial insists on, so this has to come after the element count and before
        // Initial.
        p.initial.assign(p.FloatCount(), 0.0f);
        if (token.Is("=")) {
            Initial(p, typeToken.text);
            token = m_lexer.Next();
        } else if (p.IsSampler()) {
            // A sampler gets its texture from its sampler_state, so one without it would have
            // nothing to sample.
            Lexer::Fail(nameToken.place, "sampler '" + p.strName + "' needs a sampler_state");
        }
        if (!token.Is(";")) Unexpected(token, "';'");
        // Added after everything has been read, so a parameter cannot refer to itself. Its
        // position in the list is the index that sampler textures and pass states store.
        m_desc.parameters.push_back(std::move(p));
    }

    // Reads what follows the equals sign and leaves the semicolon to Declaration.
    void Initial(EffectParameter& p, const std::string& typeName)
    {
        Token token = m_lexer.Next();
        if (p.type == D3DXPT_STRING) {
            if (token.kind != Token::String) Unexpected(token, "a string");
            p.strInitial = token.text;
        } else if (p.IsTexture()) {
            Lexer::Fail(token.place, "textures take no initial value");
        } else if (p.IsSampler()) {
            if (!token.Is("sampler_state")) Unexpected(token, "sampler_state");
            SamplerState(p);
        } else {
            std::vector<float> values;
            // Values come in braces or in a constructor of the declared type itself: a float4
            // takes float4(1, 0, 1, 1), but float3(1, 0, 1) is refused as no number.
            if (token.Is("{") || (token.kind == Token::Name && token.text == typeName)) {
                const char* szClose = token.Is("{") ? "}" : ")";
                if (!token.Is("{")) Expect("(");
                Values(values, szClose);
            } else {
                values.push_back(static_cast<float>(Literal(token)));
            }
            // The count has to match exactly; a single number is not spread. float4 A[2] needs 8
            // values, and float4 C = 1 fails with "takes 4 values, not 1".
            if (values.size() != p.initial.size())
                Lexer::Fail(token.place, "'" + p.strName + "' takes " + std::to_string(p.initial.size()) + " values, not " +
                                             std::to_string(values.size()));
            p.initial = std::move(values);
        }
    }

    // Values up to the closing token; nested braces are flattened.
    void Values(std::vector<float>& values, const char* szClose)
    {
        // For {{1, 2}, {3, 4}} the inner calls append to the same list and consume their own
        // closing brace, leaving 1, 2, 3, 4. The outer call then looks for a comma or its own
        // close.
        for (Token token = m_lexer.Next();; token = m_lexer.Next()) {
            // Lets an empty list through. Once there are values a close in this position follows a
            // comma, and Literal refuses it.
            if (token.Is(szClose) && values.empty()) return;
            if (token.Is("{"))
                Values(values, "}");
            else
                values.push_back(static_cast<float>(Literal(token)));
            token = m_lexer.Next();
            if (token.Is(szClose)) return;
            if (!token.Is(",")) Unexpected(token, std::string("',' or '") + szClose + "'");
        }
    }

    uint32_t StateValue(const StateInfo& info, const Token& token)
    {
        // Names are looked up in the state's own table, so Linear is accepted for MinFilter and
        // refused for ZFunc. The words true and false go on to Literal as 1 and 0.
        if (token.kind == Token::Name && !token.Is("true") && !token.Is("false")) {
            for (size_t i = 0; i < info.values.uCount; ++i)
                if (::strcasecmp(info.values.pValues[i].szName, token.text.c_str()) == 0) return info.values.pValues[i].uValue;
            Lexer::Fail(token.place, "'" + token.text + "' is no value of " + info.szName);
        }
        const double d = Literal(token);
        if (info.bFloat) return FloatBits(static_cast<float>(d));
        // The range spans signed and unsigned 32-bit values, so both -1 and 0xFFFFFFFF are
        // accepted.
        if (d != std::floor(d) || d < -2147483648.0 || d > 4294967295.0)
            Lexer::Fail(token.place, std::string(info.szName) + " takes a whole number");
        // The step through int64_t is needed because converting a negative double straight to an
        // unsigned type is undefined. This way -1 becomes 0xFFFFFFFF.
        return static_cast<uint32_t>(static_cast<int64_t>(d));
    }

    // Reads from the opening through the closing brace and leaves the semicolon after it to
    // Declaration. At the end of the text the token is neither a brace nor a name, so the loop
    // ends in an error.
    void SamplerState(EffectParameter& p)
    {
        const Token open = Expect("{");
        for (Token token = m_lexer.Next(); !token.Is("}"); token = m_lexer.Next()) {
            if (token.kind != Token::Name) Unexpected(token, "a sampler state");
            Expect("=");
            if (::strcasecmp(token.text.c_str(), "Texture") == 0) {
                const Token bracket = m_lexer.Next();
                // Both <DiffuseMap> and (DiffuseMap) are accepted; the bracket that opened decides
                // which one has to close.
                const char* szClose = bracket.Is("<") ? ">" : bracket.Is("(") ? ")" : nullptr;
                if (!szClose) Unexpected(bracket, "'<'");
                const Token name = ExpectName("a texture parameter");
                p.iTexture = FindParameter(name.text);
                if (p.iTexture < 0 || !m_desc.parameters[size_t(p.iTexture)].IsTexture())
                    Lexer::Fail(name.place, "'" + name.text + "' is no texture parameter");
                Expect(szClose);
            } else {
                const StateInfo* pInfo = FindState(kSamplerStates, token.text);
                if (!pInfo) Lexer::Fail(token.place, "unknown sampler state '" + token.text + "'");
                // Kept in source order, and a state written twice is stored twice.
                p.samplerStates.emplace_back(static_cast<D3DSAMPLERSTATETYPE>(pInfo->uState),
                                             StateValue(*pInfo, m_lexer.Next()));
            }
            Expect(";");
        }
        if (p.iTexture < 0) Lexer::Fail(open.place, "sampler '" + p.strName + "' names no texture");
    }

    // The raw text begins right at the cursor, so no token may be read between the opening brace
    // and the lexer's Body: it would be missing from the text.
    void Body()
    {
        const Token name = ExpectName("a body name");
        if (FindBody(name.text) >= 0) Lexer::Fail(name.place, "glsl body '" + name.text + "' declared twice");
        const Token open = Expect("{");
        m_desc.bodies.push_back({name.text, m_lexer.Body(open.place)});
    }

    // The name is optional and stays empty when the brace follows directly. Passes keep their
    // source order.
    void Technique()
    {
        EffectTechnique technique;
        Token token = m_lexer.Next();
        if (token.kind == Token::Name) {
            technique.strName = token.text;
            token = m_lexer.Next();
        }
        if (!token.Is("{")) Unexpected(token, "'{'");
        for (token = m_lexer.Next(); !token.Is("}"); token = m_lexer.Next()) {
            if (!token.Is("pass")) Unexpected(token, "pass");
            technique.passes.push_back(Pass(token));
        }
        if (technique.passes.empty()) Lexer::Fail(token.place, "technique '" + technique.strName + "' has no pass");
        m_desc.techniques.push_back(std::move(technique));
    }

    // The place of the word pass is stored with the pass, so that errors found after parsing can
    // still point to it.
    EffectPass Pass(const Token& passToken)
    {
        EffectPass pass;
        pass.place = passToken.place;
        Token token = m_lexer.Next();
        if (token.kind == Token::Name) {
            pass.strName = token.text;
            token = m_lexer.Next();
        }
        if (!token.Is("{")) Unexpected(token, "'{'");
        for (token = m_lexer.Next(); !token.Is("}"); token = m_lexer.Next()) {
            if (token.kind != Token::Name) Unexpected(token, "a pass state");
            Expect("=");
            // These two words are compared with case, while other names go to Assignment, whose
            // lookup ignores it.
            if (token.Is("VertexShader") || token.Is("PixelShader")) {
                const Token body = ExpectName("a glsl body");
                const int32_t iBody = FindBody(body.text);
                if (iBody < 0) Lexer::Fail(body.place, "no glsl body '" + body.text + "'");
                (token.Is("VertexShader") ? pass.iVertex : pass.iPixel) = iBody;
            } else {
                pass.states.push_back(Assignment(token));
            }
            Expect(";");
        }
        // Checked after the closing brace, as the shaders may stand anywhere among the states. A
        // negative index means that none was assigned.
        if (pass.iVertex < 0 || pass.iPixel < 0)
            Lexer::Fail(pass.place, "pass '" + pass.strName + "' needs a VertexShader and a PixelShader");
        return pass;
    }

    // Reads a constant, as in ZFunc = Less, or a parameter, as in ZFunc = <ZFunc>. An iParameter
    // of -1 marks the constant. The name in angle brackets is looked up among the parameters, so
    // it may equal the state's name.
    StateAssignment Assignment(const Token& stateToken)
    {
        const StateInfo* pInfo = FindState(kRenderStates, stateToken.text);
        if (!pInfo) Lexer::Fail(stateToken.place, "unknown render state '" + stateToken.text + "'");
        StateAssignment assignment{static_cast<D3DRENDERSTATETYPE>(pInfo->uState), 0, -1, pInfo->bFloat};
        const Token token = m_lexer.Next();
        if (!token.Is("<")) {
            assignment.uValue = StateValue(*pInfo, token);
            return assignment;
        }
        const Token name = ExpectName("a parameter");
        assignment.iParameter = FindParameter(name.text);
        // A state holds one number, so vectors, matrices and objects are refused.
        if (assignment.iParameter < 0 || !m_desc.parameters[size_t(assignment.iParameter)].IsNumeric() ||
            m_desc.parameters[size_t(assignment.iParameter)].FloatCount() != 1)
            Lexer::Fail(name.place, "'" + name.text + "' is no bool, int or float parameter");
        Expect(">");
        return assignment;
    }

    Lexer m_lexer;
    EffectDesc& m_desc;
    SourcePlace m_endPlace;
};

} // namespace

// The description is replaced from the start, so nothing of an earlier parse remains, and it is
// emptied again on failure. Messages are appended to what the caller already has. Errors other
// than ExParse, such as a failed allocation, pass through to the caller.
bool ParseEffect(std::string_view text, EffectDesc& desc, std::string& strMessages)
{
    desc = EffectDesc{};
    try {
        Parser(text, desc).Effect();
        return true;
    } catch (const ExParse& error) {
        strMessages += Message(error.place.strFile, error.place.uLine, error.strText);
        desc = EffectDesc{};
        return false;
    }
}

} // namespace Platform::D3DX
