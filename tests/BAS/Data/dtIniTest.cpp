// Ini stores: reading odd files and writing them back byte for byte, lookups
// and changes, typed getters, merging, refusal of texts the format cannot
// hold, and saving and loading through the global file system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"
#include "tests/BAS/Data/TextBlock.h"

using namespace BAS;

namespace {

RCPtr<IIni> ReadIni(const std::string& text)
{
    RCPtr<IIni> ini = CreateIni();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(ini->Read(TextBlock(text)));
    return ini;
}

std::string WrittenText(const RCPtr<IIni>& ini)
{
    RCPtr<IBlock> block = CreateMemBlock(256);
    EXPECT_TRUE(ini->Write(block));
    return BlockText(block);
}

// Expects an enumerator that has not been advanced yet, as Next comes before the first Name. Once
// at the end it must stay there: Name gives null and Next gives false.
std::vector<std::string> Names(RCPtr<IIni::IEnum> e)
{
    std::vector<std::string> names;
    while (e->Next()) names.push_back(e->Name());
    EXPECT_EQ(e->Name(), nullptr);
    EXPECT_FALSE(e->Next());
    return names;
}

} // namespace

TEST(IniText, OddFilesWrittenBack)
{
    // Each row is a file and the text it should be written as. Output lines end in CR LF, an empty
    // line follows each section, and one blank stands before a comment that shares a line. In the
    // byte-order-mark row the first line is no header, so k=v counts as a key before any section
    // and is lost. The NUL row passes its length of 14, since the string would otherwise stop at
    // the NUL.
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"keys before the first section vanish", "a=1\r\n[S]\r\nk = v ; note\r\n", "[S]\r\nk=v ; note\r\n\r\n"},
        {"comment glued to the value", "[S]\nk=v;x\n", "[S]\r\nk=v ;x\r\n\r\n"},
        {"no trailing line end", "[S]\nk=v", "[S]\r\nk=v\r\n\r\n"},
        {"only a header, no line end", "[S]", ""},
        {"bare CR line ends and blank runs", "[A]\r\r\rx=1\r\r[B]\ry=2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n"},
        {"empty sections and header comments", "[A] ;first\n\n[B]\n", "[A] ;first\r\n\r\n[B]\r\n\r\n"},
        {"duplicate keys and sections kept",
         "[S]\nk=1\nk=2\n[T]\n[S]\nk=3\n", "[S]\r\nk=1\r\nk=2\r\n\r\n[T]\r\n\r\n[S]\r\nk=3\r\n\r\n"},
        {"comment lines; a nameless value without comment is dropped",
         "[S]\n; c1\n=v\n=v ;c\n  ;  spaced  \n", "[S]\r\n; c1\r\n;c\r\n;  spaced  \r\n\r\n"},
        {"name without value", "[S]\nflag\nk=\n", "[S]\r\nflag=\r\nk=\r\n\r\n"},
        {"header text kept unchanged", "[ spaced name ]\nk=v\n[x]y]\n", "[ spaced name ]\r\nk=v\r\n\r\n[x]y]\r\n\r\n"},
        {"not a header: '=' inside the brackets", "[S]\n[a=b]\n", "[S]\r\n[a=b]\r\n\r\n"},
        {"byte-order mark hides the first header", "\xEF\xBB\xBF[S]\nk=v\n[T]\nj=w\n", "[T]\r\nj=w\r\n\r\n"},
        {"tabs trimmed, inner blanks kept", "[S]\n\t key  name \t=\t a  b \t\n", "[S]\r\nkey  name=a  b\r\n\r\n"},
        {"long line in one piece", "[S]\nk=" + std::string(9000, 'x') + "\n", "[S]\r\nk=" + std::string(9000, 'x') + "\r\n\r\n"},
        {"empty file", "", ""},
        {"a NUL ends the line's text", std::string("[S]\nab\0=1\nc=2\n", 14), "[S]\r\nab=\r\nc=2\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const RCPtr<IIni> ini = ReadIni(c.in);
        const std::string written = WrittenText(ini);
        EXPECT_EQ(written, c.out) << c.name;
        // Reading may drop things, but a second pass must change nothing more.
        EXPECT_EQ(WrittenText(ReadIni(written)), written) << c.name;  // stable once written
    }
}

TEST(IniText, WriteReplacesWhatTheBlockHeld)
{
    // Starts with 500 bytes, far more than the 12 to be written, so leftovers would show.
    RCPtr<IBlock> block = TextBlock(std::string(500, 'z'));
    ReadIni("[S]\nk=v\n")->Write(block);
    EXPECT_EQ(BlockText(block), "[S]\r\nk=v\r\n\r\n");
}

TEST(IniStore, LookupsIgnoreCaseAndFindTheLaterDuplicate)
{
    // Two sections are named S. Lookups take the last one and do not fall back to the first.
    const RCPtr<IIni> ini = ReadIni("[S]\nk=1\nk=2\nOther=x\n[T]\n[S]\nj=3\n");
    // The std::string makes this a comparison of texts and not of addresses.
    EXPECT_EQ(ini->Get("s", "J"), std::string("3"));
    EXPECT_EQ(ini->Get("S", "k"), nullptr);  // only the second S is looked at
    EXPECT_TRUE(ini->HasSection("t"));
    EXPECT_FALSE(ini->HasSection("U"));
    EXPECT_FALSE(ini->HasKey("S", "k"));
    // Lists the records in file order, duplicates included, with the names as the file spells
    // them.
    EXPECT_EQ(Names(ini->EnumSections()), (std::vector<std::string>{"S", "T", "S"}));
    EXPECT_EQ(Names(ini->EnumKeys("s")), (std::vector<std::string>{"j"}));
    // A missing section gives an empty enumeration, not a null pointer.
    EXPECT_TRUE(Names(ini->EnumKeys("missing")).empty());

    ini->RemoveSection("S");  // the second record
    // With the later section gone the first one answers, and of its k=1 and k=2 the later wins.
    EXPECT_EQ(ini->Get("S", "k"), std::string("2"));
    EXPECT_EQ(Names(ini->EnumKeys("S")), (std::vector<std::string>{"k", "k", "Other"}));
    ini->Set("S", "K", "9");  // changes the later duplicate, in place, with the name as passed
    EXPECT_EQ(WrittenText(ini), "[S]\r\nk=1\r\nK=9\r\nOther=x\r\n\r\n[T]\r\n\r\n");
    // Takes away only the later duplicate, so the value 1 shows through.
    ini->RemoveKey("S", "k");
    EXPECT_EQ(ini->Get("S", "k"), std::string("1"));
    ini->RemoveKey("S", "k");
    EXPECT_FALSE(ini->HasKey("S", "k"));
    // Removing a key or section that is no longer there changes nothing.
    ini->RemoveKey("S", "k");
    ini->RemoveSection("S");
    ini->RemoveSection("S");
    EXPECT_EQ(WrittenText(ini), "[T]\r\n\r\n");
}

TEST(IniStore, SetKeepsPlaceAndCommentAndAppendsNewOnes)
{
    const RCPtr<IIni> ini = ReadIni("[A] ;top\nx=0 ;keep\ny=1\n;note\n[B]\nz=2\n");
    // Replaces the value where it stands and leaves the comment on that line.
    ini->Set("A", "x", "5");
    // A new key goes behind the last line of its section, here after the comment line.
    ini->Set("A", "new", "n");
    // A missing section is created at the end of the store.
    ini->SetInt("Fresh", "count", -12);
    // The temporary vector lives until the end of the statement, long enough for the call to read
    // its data.
    ini->SetFloats("B", "v", std::vector<float>{1.0f, 0.5f, -2.25f}.data(), 3);
    EXPECT_EQ(WrittenText(ini), "[A] ;top\r\nx=5 ;keep\r\ny=1\r\n;note\r\nnew=n\r\n\r\n"
                                "[B]\r\nz=2\r\nv=1, 0.5, -2.25\r\n\r\n[Fresh]\r\ncount=-12\r\n\r\n");
    // The comment line inside the section is not listed as a key.
    EXPECT_EQ(Names(ini->EnumKeys("A")), (std::vector<std::string>{"x", "y", "new"}));
    const float tenth = 0.1f;
    ini->SetFloats("B", "t", &tenth, 1);
    float back = 0;
    EXPECT_TRUE(ini->GetFloat("B", "t", back));
    // Exact equality is meant: the text must hold enough digits to give back the same float.
    EXPECT_EQ(back, tenth);  // every digit of the float is kept
}

TEST(IniStore, TypedGetters)
{
    const RCPtr<IIni> ini = ReadIni(
        "[S]\nhex=0x1F\nneg=-12\nplus=+7\nupper=0X1F\nbare=0x\nsign=-\nword=abc\nbig=4294967297\n"
        "mixed=-0xff\nf3=1, 2\nf=0.75\nc1=255,128,0\nc2=1,2,3,4\nc3=300\nc4=7\n");
    // Stored through Set because reading a file would trim the blank at the end.
    ini->Set("S", "trail", "12 ");
    // Text after the number spoils it, so "12 " gives 0. Only a small x marks hexadecimal, with or
    // without a sign. 4294967297 is 2^32 + 1 and wraps to 1.
    const struct {
        const char* key;
        int32_t value;
    } ints[] = {{"hex", 31},  {"neg", -12}, {"plus", 7},  {"upper", 0}, {"bare", 0},    {"sign", 0},
                {"word", 0},  {"big", 1},   {"mixed", -255}, {"trail", 0}, {"missing", 0}};
    for (const auto& c : ints) EXPECT_EQ(ini->GetInt("S", c.key), c.value) << c.key;

    float three[3] = {9, 9, 9};
    // Two numbers for three fields: the call fails, yet the first two fields are filled and the
    // third keeps its 9.
    EXPECT_FALSE(ini->GetFloats("S", "f3", three, 3));
    EXPECT_EQ(three[0], 1.0f);
    EXPECT_EQ(three[1], 2.0f);
    EXPECT_EQ(three[2], 9.0f);
    EXPECT_TRUE(ini->GetFloats("S", "f3", three, 2));
    EXPECT_EQ(ini->GetFloat("S", "f"), 0.75f);
    EXPECT_EQ(ini->GetFloat("S", "missing"), 0.0f);
    float one = 3;
    // On failure the caller's value is left as it was, so a default can be put there first.
    EXPECT_FALSE(ini->GetFloat("S", "missing", one));
    EXPECT_EQ(one, 3.0f);

    // Three numbers are red, green and blue, with alpha set to FF: 255, 128, 0 gives FF FF 80 00.
    EXPECT_EQ(ini->GetColor("S", "c1"), 0xFFFF8000u);
    // A fourth number is the alpha and goes into the top byte.
    EXPECT_EQ(ini->GetColor("S", "c2"), 0x04010203u);
    // Each number is cut to its low byte: 300 is 0x12C, which leaves 2C. Numbers not given count
    // as 0.
    EXPECT_EQ(ini->GetColor("S", "c3"), 0xFF2C0000u);
    EXPECT_EQ(ini->GetColor("S", "c4"), 0xFF070000u);
    // A missing key gives plain 0, without the FF alpha.
    EXPECT_EQ(ini->GetColor("S", "missing"), 0u);
}

TEST(IniStore, TextsTheFormatCannotHoldAreRefused)
{
    // Each of these would read back as something else: a semicolon starts a comment, a line end
    // splits the line, "=" ends the key, a blank key has no name and "[k]" is a header.
    const struct {
        const char *section, *key, *value;
    } refused[] = {
        {"S", "k", "a;b"},   {"S", "k", "line\nbreak"}, {"S", "k", "cr\r"},   {"S", "a;b", "v"},
        {"S", "a=b", "v"},   {"S", "", "v"},             {"S", "  ", "v"},     {"S", "[k]", "v"},
        {"S;x", "k", "v"},   {"S=x", "k", "v"},          {"S\n", "k", "v"},
    };
    const RCPtr<IIni> ini = ReadIni("[S]\nk=old\n");
    for (const auto& c : refused) {
        EXPECT_THROW(ini->Set(c.section, c.key, c.value), ExIniNotRepresentable) << c.key << " " << c.value;
        // A refused call must leave the old value in place.
        EXPECT_EQ(ini->Get("S", "k"), std::string("old"));
    }
    EXPECT_EQ(WrittenText(ini), "[S]\r\nk=old\r\n\r\n");
    ini->Set("[S]", "x[", "=b= [c] \"d\"");  // brackets and '=' in a value read back fine
    const RCPtr<IIni> back = ReadIni(WrittenText(ini));
    EXPECT_EQ(back->Get("[S]", "x["), std::string("=b= [c] \"d\""));
}

TEST(IniStore, MergeKeyByKey)
{
    const RCPtr<IIni> dest = ReadIni("[A]\nx=0 ;keep\ny=1\n[B]\nz=1\n");
    const RCPtr<IIni> source = ReadIni("[a]\nX=1\nw=2\n;not merged\n[C]\nq=3\n");
    MergeIni(dest, source);
    // [a] finds [A], and X takes the place of x, with the new spelling and the old comment. Keys
    // and sections not yet there are appended, and the comment line of the source is not carried
    // over.
    EXPECT_EQ(WrittenText(dest), "[A]\r\nX=1 ;keep\r\ny=1\r\nw=2\r\n\r\n[B]\r\nz=1\r\n\r\n[C]\r\nq=3\r\n\r\n");
}

class IniFiles : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // The folder is set up first and removed last, so it exists for as long as the file system
        // is in use.
        SetGlobalFS(CreateWinFS());
    }
    void TearDown() override
    {
        ShutdownGlobalFS();
        TempFolder::TearDown();
    }
};

TEST_F(IniFiles, SaveAndLoadThroughTheGlobalFileSystem)
{
    MakeFile("config.ini", "; header\r\n[Game]\r\nWorld=Demo ; start\r\nRealm=1\r\n");
    const RCPtr<IIni> ini = LoadIniFile("config.ini");
    EXPECT_EQ(ini->Get("game", "world"), std::string("Demo"));
    ini->SetInt("Game", "Realm", 2);
    EXPECT_TRUE(ini->Save("saved.ini"));
    // The comment line before the first section is not kept, while the one behind World is.
    EXPECT_EQ(ReadHostFile("saved.ini"), "[Game]\r\nWorld=Demo ; start\r\nRealm=2\r\n\r\n");

    const RCPtr<IIni> again = CreateIni();
    // Loads into a fresh store, so the value can only come from the file.
    EXPECT_TRUE(again->Load("saved.ini"));
    EXPECT_EQ(again->GetInt("Game", "Realm"), 2);
    EXPECT_TRUE(ini->Save("saved.ini"));  // truncates what was there
    EXPECT_EQ(ReadHostFile("saved.ini"), "[Game]\r\nWorld=Demo ; start\r\nRealm=2\r\n\r\n");
}
