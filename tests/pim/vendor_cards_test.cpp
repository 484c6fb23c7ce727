// Cards as address books of phones and desktops export them: properties in groups with
// labels (Apple, Google), related names as labelled X-ABRELATEDNAMES, organisation cards
// without a person's name, numbers without a type, escaped colons in web addresses. Each
// field is found under the option group that searches the property it is, and under no
// other; what no group searches stays unfound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search_options.h"
#include "platform/pim.h"
#include "platform/pimstore/folder_cache.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::ContactProperty;
using quarrix::searchOptions;

using Group = ContactGroup;

// Every line in the second argument must bring its own CRLF, because END:VCARD is appended
// directly. No name is added here; a card that needs an N gets it from the caller.
std::string card(const std::string& version, const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n";
}

// One property as an exporting program writes it, with the query that must find it and the option
// group that query belongs to. The query is written as the field reads after decoding:
// "q=70encoded" in quoted-printable is looked up as "qpencoded", since =70 is the letter p.
struct VendorCase {
    const char* what;
    const char* version;
    const char* lines;  // a person's N is added unless the case gives N or FN itself
    // Numbers are looked up without their blanks, hyphens and plus sign, which the phone match
    // drops from the text: "555 0102" is queried as "5550102". The dot is kept, so
    // "+1-555-0211;ext=42", shown as "+1-555-0211 ext. 42", is queried as "15550211ext.42".
    const char* query;
    // A null member pointer equals no entry of kAllGroups, so such a case expects zero rows in
    // every round.
    Group group;  // the only group that finds it; null: none does
};

// Every query occurs in its own card only.
const VendorCase kVendorCases[] = {
    // Grouped properties, with and without labels, the label before or after.
    {"grouped e-mail", "3.0", "item1.EMAIL;type=INTERNET;type=pref:qgroupmail@example.org\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n",
     "qgroupmail", kEmailWeb},
    {"grouped e-mail, label first", "3.0", "item7.X-ABLabel:Private\r\nitem7.EMAIL:qlabelfirst@example.org\r\n",
     "qlabelfirst", kEmailWeb},
    {"grouped work number", "3.0", "item1.TEL;type=WORK;type=VOICE:555 0102\r\nitem1.X-ABLabel:Office\r\n", "5550102",
     kWork},
    {"grouped number without type", "3.0", "item2.TEL:555 0101\r\nitem2.X-ABLabel:GRAND_CENTRAL\r\n", "5550101", kHome},
    {"grouped company", "3.0", "item3.ORG:Qgrouporg Ltd;Sales\r\n", "qgrouporg", kWork},
    {"grouped web page", "3.0", "item4.URL;type=pref:http\\://qgroupweb.example.org\r\nitem4.X-ABLabel:_$!<HomePage>!$_\r\n",
     "qgroupweb", kEmailWeb},
    {"grouped note", "3.0", "item5.NOTE:qgroupnote\r\n", "qgroupnote", kNotes},
    {"grouped categories", "3.0", "ITEM6.CATEGORIES:Friends,Qgroupcat\r\n", "qgroupcat", kCategories},
    {"grouped home address", "3.0", "item2.ADR;type=HOME:;;Qgroupstreet 5;Town;;;\r\nitem2.X-ABADR:de\r\n",
     "qgroupstreet", kHome},
    {"grouped number labelled assistant", "3.0",
     "item2.TEL:555 0103\r\nitem2.X-ABLabel:_$!<AssistantPhone>!$_\r\n", "5550103", kWork},
    {"grouped number labelled assistant, plain", "3.0", "item7.TEL:555 0104\r\nitem7.X-ABLABEL:assistantphone\r\n",
     "5550104", kWork},
    {"group written in another case by its label", "3.0",
     "Item9.TEL:555 0106\r\nITEM9.X-ABLabel:_$!<AssistantPhone>!$_\r\n", "5550106", kWork},
    {"label of another group", "3.0",
     "item1.TEL:555 0107\r\nitem2.TEL;type=CELL:555 0108\r\nitem2.X-ABLabel:_$!<AssistantPhone>!$_\r\n", "5550107",
     kHome},
    {"grouped mobile", "3.0", "item8.TEL;type=CELL:555 0105\r\nitem8.X-ABLabel:_$!<Mobile>!$_\r\n", "5550105", nullptr},
    {"a label is no field", "3.0", "item1.EMAIL:a@example.org\r\nitem1.X-ABLabel:Qlabeltext\r\n", "qlabeltext", nullptr},
    {"grouped 2.1 property in quoted-printable", "2.1",
     "N:Other;Ann;;;\r\nitem1.EMAIL;INTERNET;ENCODING=QUOTED-PRINTABLE:q=70encoded@example.org\r\n", "qpencoded",
     kEmailWeb},
    {"soft-broken value that looks grouped", "2.1",
     "N:Other;Ann;;;\r\nNOTE;ENCODING=QUOTED-PRINTABLE:first line=\r\nqpnote.TEL:5550301\r\n", "qpnote.tel", kNotes},
    {"escaped colon in a web address", "3.0", "URL;TYPE=WORK:http\\://qescaped.example.com/a\\:b\r\n",
     "p://qescaped.example.com/a:b", kEmailWeb},
    {"escaped colon on a folded line", "3.0", "URL:http\\://qfolded.example.org/a\r\n \\:b\r\n",
     "p://qfolded.example.org/a:b", kEmailWeb},
    {"escaped colon split by the fold", "3.0", "URL:http\\://qsplit.example.org/a\\\r\n\t:b\r\n",
     "p://qsplit.example.org/a:b", kEmailWeb},
    {"escaped colon after a soft break", "2.1",
     "N:Other;Ann;;;\r\nURL;ENCODING=QUOTED-PRINTABLE:http\\://qsoft.example.org/a=\r\n\\:b\r\n",
     "p://qsoft.example.org/a:b", kEmailWeb},

    // Related names as labelled X-ABRELATEDNAMES.
    {"related spouse", "3.0", "item1.X-ABRELATEDNAMES:Qspousename\r\nitem1.X-ABLabel:_$!<Spouse>!$_\r\n", "qspousename",
     kPersonal},
    {"related child", "3.0", "item2.X-ABRELATEDNAMES;type=pref:Qchildname\r\nitem2.X-ABLabel:_$!<Child>!$_\r\n",
     "qchildname", kPersonal},
    {"related spouse, plain label", "3.0", "item3.X-ABRELATEDNAMES:Qplainspouse\r\nitem3.X-ABLABEL:SPOUSE\r\n",
     "qplainspouse", kPersonal},
    {"related child, plain label", "3.0", "item4.X-ABRelatedNames:Qplainchild\r\nitem4.x-ablabel:Child\r\n",
     "qplainchild", kPersonal},
    {"related friend", "3.0", "item1.X-ABRELATEDNAMES:Qfriendname\r\nitem1.X-ABLabel:_$!<Friend>!$_\r\n", "qfriendname",
     nullptr},
    {"related name without label", "3.0", "item1.X-ABRELATEDNAMES:Qunlabelled\r\n", "qunlabelled", nullptr},

    // Cards without a person's name are known by FN.
    {"organisation in 4.0", "4.0", "KIND:org\r\nFN:Qacme Corporation\r\n", "qacme", kPersonal},
    {"company card with an empty N", "3.0",
     "N:;;;;\r\nFN:Qshowas Company\r\nORG:Holdings Ltd;\r\nX-ABShowAs:COMPANY\r\n", "qshowas", kPersonal},
    {"2.1 card with only FN", "2.1", "FN:Qonlyfn Person\r\n", "qonlyfn", kPersonal},
    {"N with only a prefix", "3.0", "N:;;;Dr.;\r\nFN:Dr. Qprefixonly\r\n", "qprefixonly", kPersonal},
    {"FN beside a person's N", "3.0", "N:Smith;Ann;;;\r\nFN:Qfnbeside\r\n", "qfnbeside", nullptr},

    // Numbers without a type, or only voice or preferred, ring at home.
    {"number without type", "3.0", "TEL:555 0201\r\n", "5550201", kHome},
    {"voice number", "3.0", "TEL;TYPE=VOICE:555 0202\r\n", "5550202", kHome},
    {"preferred number", "3.0", "TEL;TYPE=pref:555 0203\r\n", "5550203", kHome},
    {"voice and preferred, one value", "3.0", "TEL;TYPE=\"voice,pref\":555 0205\r\n", "5550205", kHome},
    {"2.1 voice and preferred", "2.1", "N:Other;Ann;;;\r\nTEL;VOICE;PREF:555-0204\r\n", "5550204", kHome},
    {"4.0 voice number as a URI", "4.0", "FN:Ann\r\nN:Other;Ann;;;\r\nTEL;VALUE=uri;TYPE=voice:tel:+1-555-0206\r\n",
     "15550206", kHome},
    {"4.0 work number as a URI with an extension", "4.0",
     "FN:Ann\r\nN:Other;Ann;;;\r\nTEL;VALUE=uri;TYPE=work:tel:+1-555-0211;ext=42\r\n", "15550211ext.42", kWork},
    {"4.0 number with a preference and no type", "4.0", "FN:Ann\r\nN:Other;Ann;;;\r\nTEL;PREF=1:555 0210\r\n",
     "5550210", kHome},
    {"preferred mobile", "3.0", "TEL;TYPE=CELL,PREF:555 0207\r\n", "5550207", nullptr},
    {"car", "3.0", "TEL;TYPE=CAR:555 0208\r\n", "5550208", nullptr},
    {"voice pager", "3.0", "TEL;TYPE=PAGER;TYPE=VOICE:555 0209\r\n", "5550209", nullptr},
};

class VendorCardsTest : public PimTest {};

// All cards go into one file and each query runs over all of them. A field that strays into
// another group, or a query that also hits a neighbour's card, therefore changes a row count.
TEST_F(VendorCardsTest, EachFieldIsFoundUnderItsGroupAndNoOther) {
    std::string cards;
    for (const VendorCase& c : kVendorCases) {
        const std::string lines = c.lines;
        // This is a plain, case-sensitive text search. A new case with any other property name
        // ending in N before its colon would also count as named and get no N line.
        const bool named = lines.find("N:") != std::string::npos;  // N: or FN:
        // The name added here contains none of the queries, so it can't produce a hit under the
        // personal group.
        cards += card(c.version, (named ? "" : "N:Other;Ann;;;\r\n") + lines);
    }
    tree.file("contacts/vendors.vcf", cards);

    for (const VendorCase& c : kVendorCases) {
        for (std::size_t g = 0; g < std::size(kAllGroups); ++g) {
            // This writes the global options, which the next round overwrites and the next SetUp
            // resets.
            onlyGroup(kAllGroups[g]);
            // For "qspousename" one row is expected in round 0, the personal group, and none in
            // rounds 1 to 5. The message gives the group's index in kAllGroups.
            EXPECT_EQ(contacts(c.query).size(), c.group == kAllGroups[g] ? 1u : 0u)
                << c.what << " with only option group " << g;
        }
    }
}

TEST_F(VendorCardsTest, CardsWithoutAPersonsNameAreListedByTheirFormattedName) {
    // The first three cards have no usable N and are known by FN. The last two have only a family
    // or only a given name, and that is enough to keep FN out of the row.
    tree.file("contacts/a.vcf",
              card("4.0", "KIND:org\r\nFN:Acme Corporation\r\nORG:Acme Corporation\r\n") +
                  card("3.0", "N:;;;;\r\nFN:Bolt & Sons\r\nORG:Bolt & Sons;\r\nX-ABShowAs:COMPANY\r\n") +
                  card("2.1", "FN:Cora Jones\r\nTEL;WORK:555 0300\r\n") +
                  card("3.0", "N:Doe;;;;\r\nFN:Jane Doe\r\n") + card("3.0", "N:;Eve;;;\r\nFN:Eve Adams\r\n"));
    // With every group ticked, a card that is missing from the rows is missing because its text
    // doesn't match, not because its group is off.
    for (Group group : kAllGroups) searchOptions.*group = 1;
    // The formatted name stands in the family name's place, so the comma follows it with no given
    // name after it. Acme and Bolt match by name and by company, yet each is listed once. Doe is
    // listed without the Jane of its FN, and Eve Adams has no "o" at all.
    EXPECT_EQ(contacts("o"), (std::vector<std::string>{"Acme Corporation, | Acme Corporation      ",
                                                       "Bolt & Sons, | Bolt & Sons      ", "Cora Jones, |       555 0300",
                                                       "Doe, |       "}));
    EXPECT_EQ(contacts("eve"), (std::vector<std::string>{",Eve |       "})) << "a given name alone is a name";
}

// The contact that the store reads from one card.
std::vector<std::string> fieldsOf(const std::string& vcard) {
    // The card gets a tree of its own and is read through a FolderCache directly, so neither the
    // mounted store nor a logon is involved.
    FixtureTree tree;
    tree.file("contacts/a.vcf", vcard);
    platform::pimstore::FolderCache cache(platform::pimstore::ItemKind::Contact);
    cache.setSources({tree.hostPath("contacts")});
    const auto snapshot = cache.snapshot();
    // GoogleTest's ASSERT macros return without a value and can't be used in a function that
    // returns a vector, hence EXPECT here.
    EXPECT_EQ(snapshot->count(), 1u);
    const auto record = snapshot->record(0);
    // The empty list makes the callers' size check fail before they index into it.
    if (!record) return {};
    std::vector<std::string> fields;
    // The order of the texts is kept, because the callers use the number of a ContactProperty as
    // the index.
    for (const std::u16string& text : record->texts) fields.push_back(utf8(text));
    return fields;
}

// Some labels end in a doubled carriage return. It must not become part of the label, or the
// assistant's number and the spouse below would not be recognised by theirs. The suite has a name
// of its own because GoogleTest wants one fixture class per suite, and these tests use none.
TEST(VendorCardFieldsTest, AnAppleCardFillsTheFieldsItsLabelsName) {
    // As a phone's address book exports a card, line ends and all.
    const std::vector<std::string> fields = fieldsOf(card(
        "3.0",
        "N:Doe;John;;Mr.;\r\nFN:Mr. John Doe\r\nitem1.ORG:Initech;Accounting\r\n"
        "item2.EMAIL;type=INTERNET;type=pref:john@initech.example\r\nitem2.X-ABLabel:_$!<Work>!$_\r\r\n"
        "item3.EMAIL;type=INTERNET:jd@home.example\r\n"
        "TEL;type=CELL;type=VOICE;type=pref:555 0001\r\nTEL:555 0002\r\nTEL;type=HOME:555 0003\r\nTEL;type=pref:555 0004\r\n"
        "item4.TEL:555 0005\r\nitem4.X-ABLabel:_$!<AssistantPhone>!$_\r\r\n"
        "item5.URL;type=pref:http\\://www.initech.example\r\nitem5.X-ABLabel:_$!<HomePage>!$_\r\n"
        "item6.X-ABRELATEDNAMES;type=pref:Jane\r\nitem6.X-ABLabel:_$!<Spouse>!$_\r\r\n"
        "item7.X-ABRELATEDNAMES:Tim\r\nitem7.X-ABLabel:_$!<Child>!$_\r\n"
        "item8.X-ABRELATEDNAMES:Sue\r\nitem8.X-ABLabel:child\r\n"
        "item9.X-ABRELATEDNAMES:Bill\r\nitem9.X-ABLabel:_$!<Manager>!$_\r\n"));
    // This has to stop the test, as the lambda below indexes without a check.
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(platform::kContactPropertyCount));
    const auto field = [&](ContactProperty property) { return fields[static_cast<int>(property)]; };
    EXPECT_EQ(field(ContactProperty::LastName), "Doe");
    EXPECT_EQ(field(ContactProperty::Title), "Mr.");
    // Only the first part of ORG is the company; the department after the semicolon is left out.
    EXPECT_EQ(field(ContactProperty::CompanyName), "Initech");
    // The addresses fill the e-mail slots in file order, whatever their labels say.
    EXPECT_EQ(field(ContactProperty::Email1Address), "john@initech.example");
    EXPECT_EQ(field(ContactProperty::Email2Address), "jd@home.example");
    // The mobile is no home number; the untyped and the home number take the two home slots
    // in file order, and the preferred one after them finds none free.
    EXPECT_EQ(field(ContactProperty::HomeTelephoneNumber), "555 0002");
    EXPECT_EQ(field(ContactProperty::Home2TelephoneNumber), "555 0003");
    // The number has no type, so its label alone makes it the assistant's.
    EXPECT_EQ(field(ContactProperty::AssistantTelephoneNumber), "555 0005");
    // The backslash before the colon is an escape and is gone from the stored address.
    EXPECT_EQ(field(ContactProperty::WebPage), "http://www.initech.example");
    EXPECT_EQ(field(ContactProperty::Spouse), "Jane");
    // Both spellings of the label count, the wrapped one and the plain lower-case one. The names
    // are joined in file order with a comma and a blank, and the manager's name is not among them.
    EXPECT_EQ(field(ContactProperty::Children), "Tim, Sue");
}

// A number written as a tel: URI is shown as a number is written elsewhere.
TEST(VendorCardFieldsTest, ANumberWrittenAsAUriIsShownWithoutTheUrisParameters) {
    struct UriCase {
        // Given without a line end, which the loop below adds.
        const char* line;
        ContactProperty property;
        const char* shown;
    };
    // The "tel:" prefix goes in either case, and an extension is written out as " ext. 42". Other
    // parameters are dropped: the phone-context does not become a prefix of "0102", and isub
    // vanishes while the ext after it is kept. The last row is no URI and must come through
    // unchanged.
    const UriCase cases[] = {
        {"TEL;VALUE=uri;TYPE=work:tel:+1-555-0100;ext=42", ContactProperty::BusinessTelephoneNumber,
         "+1-555-0100 ext. 42"},
        {"TEL;VALUE=uri;TYPE=home:tel:+1-555-0101", ContactProperty::HomeTelephoneNumber, "+1-555-0101"},
        {"TEL;VALUE=uri;TYPE=work:TEL:0102;phone-context=+1-555", ContactProperty::BusinessTelephoneNumber, "0102"},
        {"TEL;VALUE=uri;TYPE=\"work,fax\":tel:+1-555-0103;isub=1;ext=7", ContactProperty::BusinessFaxNumber,
         "+1-555-0103 ext. 7"},
        {"TEL;TYPE=work:+1 555 0104 ext. 9", ContactProperty::BusinessTelephoneNumber, "+1 555 0104 ext. 9"},
    };
    for (const UriCase& c : cases) {
        // Each case is read from a card of its own, so no earlier number can have taken the slot
        // it expects. The line is made a std::string first, since two character pointers can't be
        // joined with a plus.
        const std::vector<std::string> fields = fieldsOf(card("4.0", "FN:Ann\r\nN:Other;Ann;;;\r\n" + std::string(c.line) + "\r\n"));
        // Ends the whole test at the first card that wasn't read, as the next line would index an
        // empty list.
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(platform::kContactPropertyCount)) << c.line;
        EXPECT_EQ(fields[static_cast<int>(c.property)], c.shown) << c.line;
    }
}

}  // namespace
}  // namespace testing_support
