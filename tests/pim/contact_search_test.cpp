/*
 * Writes vCards into the folder tree of the test fixture, searches them through the fixture's
 * `contacts()` and compares the rows that come back. What a search looks at is set beforehand in
 * the global `searchOptions`, so a test changes its options first and searches second. Each search
 * leaves its hits in the globals `contactHits` and `contactHitCount`; some tests inspect these
 * directly, and `openContactHit` works on the hits of the last search. The field test is driven by
 * a table that pairs a piece of card content with the one option group, if any, that may find it.
 */
#include <gtest/gtest.h>

#include "core/search_options.h"
#include "pim/contact_search.h"
#include "pim/pim_session.h"
#include "shell/contact_rows.h"
#include "tests/pim/pim_fixture.h"

namespace testing_support {
namespace {

using quarrix::searchOptions;

using Group = ContactGroup;

struct FieldCase {
    const char* field;
    const char* lines;  // the contact's content besides its name
    const char* query;
    // A pointer to a member of the search options, used as `searchOptions.*group`. Null equals
    // none of the real groups, so such a case expects no hit under each of them.
    Group group;  // null: a field no group searches
};

// Every field holds a query that nothing else in the folder holds.
const FieldCase kFieldCases[] = {
    {"first name", "N:Other;Quillon;;;\r\n", "quillon", kPersonal},
    {"last name", "N:Quorvath;Ann;;;\r\n", "quorvath", kPersonal},
    {"children", "RELATED;TYPE=child:Qelia\r\n", "qelia", kPersonal},
    {"spouse", "X-MS-SPOUSE:Qasimir\r\n", "qasimir", kPersonal},
    {"title", "N:Other;Ann;;Qaptain;\r\n", "qaptain", kPersonal},
    {"suffix", "N:Other;Ann;;;Qunior\r\n", "qunior", kPersonal},
    {"home phone", "TEL;TYPE=HOME,VOICE:111 0001\r\n", "1110001", kHome},
    {"second home phone", "TEL;TYPE=HOME:100\r\nTEL;TYPE=HOME:111 0002\r\n", "1110002", kHome},
    {"home fax", "TEL;TYPE=HOME,FAX:111 0003\r\n", "1110003", kHome},
    {"home street", "ADR;TYPE=HOME:;;12 Qellow Lane;Town;;;\r\n", "qellow", kHome},
    {"home city", "ADR;TYPE=HOME:;;1 Road;Qarlton;;;\r\n", "qarlton", kHome},
    {"company", "ORG:Qompany Ltd\r\n", "qompany", kWork},
    {"business phone", "TEL;TYPE=WORK,VOICE:111 0004\r\n", "1110004", kWork},
    {"second business phone", "TEL;TYPE=WORK:100\r\nTEL;TYPE=WORK:111 0005\r\n", "1110005", kWork},
    {"business fax", "TEL;TYPE=WORK,FAX:111 0006\r\n", "1110006", kWork},
    {"business street", "ADR;TYPE=WORK:;;7 Qiver Road;Town;;;\r\n", "qiver", kWork},
    {"business city", "ADR;TYPE=WORK:;;1 Road;Qeswick;;;\r\n", "qeswick", kWork},
    {"assistant", "X-ASSISTANT:Qendrick\r\n", "qendrick", kWork},
    {"assistant phone", "TEL;TYPE=X-ASSISTANT:111 0007\r\n", "1110007", kWork},
    {"first e-mail", "EMAIL:qalpha@example.org\r\n", "qalpha", kEmailWeb},
    {"second e-mail", "EMAIL:a@example.org\r\nEMAIL:qbeta@example.org\r\n", "qbeta", kEmailWeb},
    {"web page", "URL:https://qweb.example.org/\r\n", "qweb", kEmailWeb},
    {"notes", "NOTE:met at the Qonference\r\n", "qonference", kNotes},
    {"categories", "CATEGORIES:Friends,Qlub\r\n", "qlub", kCategories},
    {"mobile phone", "TEL;TYPE=CELL:111 0008\r\n", "1110008", nullptr},
    {"home mobile phone", "TEL;TYPE=HOME,CELL:111 0009\r\n", "1110009", nullptr},
    {"pager", "TEL;TYPE=WORK,PAGER:111 0010\r\n", "1110010", nullptr},
    {"job title", "TITLE:Qhief Engineer\r\n", "qhief", nullptr},
    {"department", "ORG:Acme;Qales Department\r\n", "qales", nullptr},
    {"third e-mail", "EMAIL:a@example.org\r\nEMAIL:b@example.org\r\nEMAIL:qgamma@example.org\r\n", "qgamma", nullptr},
    {"middle name", "N:Other;Ann;Qarina;;\r\n", "qarina", nullptr},
    {"postal code", "ADR;TYPE=HOME:;;1 Road;Town;;Q4 7ZZ;\r\n", "q4 7zz", nullptr},
    {"country", "ADR;TYPE=WORK:;;1 Road;Town;;;Qatar\r\n", "qatar", nullptr},
    {"other address", "ADR;TYPE=POSTAL:;;Qoute 9;Qown;;;\r\n", "qoute", nullptr},
    {"nickname", "NICKNAME:Qoco\r\n", "qoco", nullptr},
};

class ContactSearchTest : public PimTest {};

// All cards lie in one file, so a query runs against each other case's content too. A group that
// looked into a foreign field would turn an expected 0 into 1.
TEST_F(ContactSearchTest, EachGroupFindsItsOwnFieldsAndNoOther) {
    std::string cards;
    for (const FieldCase& c : kFieldCases) {
        const std::string lines = c.lines;
        // A case that brings its own `N:` line must not get a second one. The rest share the name
        // Other, Ann, which holds none of the queries.
        cards += vcard((lines.rfind("N:", 0) == 0 ? "" : "N:Other;Ann;;;\r\n") + lines);
    }
    tree.file("contacts/all.vcf", cards);

    for (const FieldCase& c : kFieldCases) {
        for (Group group : kAllGroups) {
            onlyGroup(group);
            // For "company" this is true for `kWork` alone: one hit there and none under the other
            // groups.
            const bool expected = c.group == group;
            EXPECT_EQ(contacts(c.query).size(), expected ? 1u : 0u)
                << c.field << " with only option group " << (&group - kAllGroups);
        }
    }
}

// The stored number counts as 442079460958, so "79460958" matches as a part of it. The query is
// not reduced in the same way: "7946-0958" keeps its hyphen and "44 20" its space, and neither
// occurs in a run of digits.
TEST_F(ContactSearchTest, PhoneNumbersAreFoundByTheirDigitsWhateverTheirPunctuation) {
    tree.file("contacts/a.vcf", vcard("N:Jones;Bob;;;\r\nTEL;TYPE=HOME:+44 (20) 7946-0958\r\n"));
    struct PhoneCase {
        const char* query;
        bool found;
    } cases[] = {
        {"442079460958", true}, {"79460958", true}, {"(20)", false}, {"7946-0958", false}, {"44 20", false},
    };
    for (int matchCase : {0, 1}) {
        for (const PhoneCase& c : cases) {
            // Starting from fresh options keeps one round's settings out of the next; `matchCase`
            // has to be set after this, or it would be overwritten.
            searchOptions = quarrix::startOptions();
            searchOptions.matchCase = matchCase;
            EXPECT_EQ(contacts(c.query).size(), c.found ? 1u : 0u) << c.query << " matchCase " << matchCase;
        }
    }
}

TEST_F(ContactSearchTest, MatchCaseDecidesAndTheRowKeepsTheStoredCase) {
    tree.file("contacts/a.vcf", vcard("N:Smith;Ann;;;\r\nORG:Acme\r\n"));
    searchOptions.matchCase = 1;
    EXPECT_TRUE(contacts("smith").empty());
    // The columns after the bar are company, e-mail and business phone with three spaces between
    // them. With the last two empty, "Acme" is followed by six spaces.
    EXPECT_EQ(contacts("Smith"), (std::vector<std::string>{"Smith,Ann | Acme      "}));
    searchOptions.matchCase = 0;
    EXPECT_EQ(contacts("smith"), (std::vector<std::string>{"Smith,Ann | Acme      "}));
}

TEST_F(ContactSearchTest, RowShowsNameCompanyEmailAndBusinessPhone) {
    tree.file("contacts/a.vcf",
              vcard("N:Smith;Ann;;;\r\nORG:Acme Corp\r\nEMAIL:ann@acme.example\r\nEMAIL:ann@home.example\r\n"
                    "TEL;TYPE=CELL:0700\r\nTEL;TYPE=WORK:+1 555 0100\r\nADR;TYPE=WORK:;;1 Main St;Springfield;;;\r\n"));
    // The query matches the business city, which the row does not show. Of the two addresses the
    // first is listed, and the phone is the WORK number although the CELL one comes earlier in the
    // card.
    EXPECT_EQ(contacts("springfield"),
              (std::vector<std::string>{"Smith,Ann | Acme Corp   ann@acme.example   +1 555 0100"}));
    // Once listed, the hit keeps only what opening it needs.
    EXPECT_EQ(quarrix::contactHits[0].lastName[0], 0);
    EXPECT_EQ(quarrix::contactHits[0].detailText[0], 0);
}

TEST_F(ContactSearchTest, ContactMatchingInSeveralGroupsIsListedOnce) {
    tree.file("contacts/a.vcf", vcard("N:Berg;Ann;;;\r\nORG:Berg GmbH\r\nNOTE:Berg\r\nCATEGORIES:Berg\r\n"));
    // With every group on, the last name, company, note and category all match "berg", and the
    // contact must still give a single row.
    for (Group group : kAllGroups) searchOptions.*group = 1;
    EXPECT_EQ(contacts("berg").size(), 1u);
}

TEST_F(ContactSearchTest, AGroupTakesPartOnlyWhenItsOptionIsExactlyOne) {
    tree.file("contacts/a.vcf", vcard("N:Reed;Ann;;;\r\nNOTE:ask about the boat\r\n") +
                                    vcard("N:Boat;Tom;;;\r\n"));
    // Cleared first so that each step below switches on exactly one group.
    for (Group group : kAllGroups) searchOptions.*group = 0;
    EXPECT_TRUE(contacts("boat").empty()) << "every option off";
    searchOptions.contactNotes = 1;
    // Only the note of Reed is searched here; the last name Boat belongs to the personal group,
    // which is off.
    EXPECT_EQ(contacts("boat"), (std::vector<std::string>{"Reed,Ann |       "}));
    searchOptions.contactNotes = 0;
    searchOptions.contactPersonal = 2;  // the third state of its box
    // A plain test for non-zero would take 2 as on and list Tom Boat.
    EXPECT_TRUE(contacts("boat").empty());
    searchOptions.contactPersonal = 1;
    EXPECT_EQ(contacts("boat"), (std::vector<std::string>{"Boat,Tom |       "}));
}

TEST_F(ContactSearchTest, FilesAreReadByNameAndCardsInFileOrder) {
    tree.file("contacts/b.vcf", vcard("N:Hill;Cy;;;\r\n") + vcard("N:Hill;Al;;;\r\n"));
    tree.file("contacts/a.vcf", vcard("N:Hill;Bo;;;\r\n"));
    tree.file("contacts/c.txt", vcard("N:Hill;Not a vcf;;;\r\n"));
    // `a.vcf` comes first although it was written second. Inside `b.vcf` Cy stays ahead of Al, so
    // cards are not sorted by name, and `c.txt` is left out by its extension.
    EXPECT_EQ(contacts("hill"), (std::vector<std::string>{"Hill,Bo |       ", "Hill,Cy |       ", "Hill,Al |       "}));
}

TEST_F(ContactSearchTest, MissingOrEmptyFolderGivesNoHits) {
    // The folder does not exist yet at this first search; the second one finds it empty.
    EXPECT_TRUE(contacts("a").empty());
    tree.folder("contacts");
    EXPECT_TRUE(contacts("a").empty());
    EXPECT_EQ(quarrix::contactHitCount, 0);
}

TEST_F(ContactSearchTest, TwoHundredFiftyMatchesFillTheTwoHundredRows) {
    std::string cards;
    for (int i = 0; i < 250; ++i)
        cards += vcard("N:Many" + std::to_string(i) + ";A very long first name that does not fit its field;;;\r\n");
    tree.file("contacts/many.vcf", cards);
    const auto rows = contacts("many");
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(quarrix::contactHitCount, 200);
    // Index 199 is card 199, so the first 200 cards in file order are kept and the last 50
    // dropped. The first name is cut after 37 characters, the last of them the space behind "not";
    // the second space belongs to the separator.
    EXPECT_EQ(rows[199], "Many199,A very long first name that does not  |       ");
}

TEST_F(ContactSearchTest, OpeningARowDisplaysTheVeryContactListed) {
    tree.file("contacts/a.vcf", vcard("UID:ann-1\r\nN:Lee;Ann;;;\r\n") + vcard("N:Lee;Bo;;;\r\n"));
    // Opening works on the hits this search leaves behind, so the test stops here if they are not
    // both present.
    ASSERT_EQ(contacts("lee").size(), 2u);
    // A contact added before them moves their positions; each row still opens its own.
    tree.file("contacts/0.vcf", vcard("UID:new\r\nN:Zed;Cy;;;\r\n"));
    quarrix::openContactHit(1);
    quarrix::openContactHit(0);
    quarrix::openContactHit(2);  // no such hit
    // Bo's card has no UID and is named by its file and its place in it, `a.vcf#2`; Ann's is named
    // by her UID. The order is that of the two calls, and index 2 adds nothing.
    EXPECT_EQ(displayed, (std::vector<std::string>{"contact a.vcf#2", "contact ann-1"}));
}

TEST_F(ContactSearchTest, WithoutLogOnNothingIsFound) {
    tree.file("contacts/a.vcf", vcard("N:Lee;Ann;;;\r\n"));
    // Shows that the contact can be found, so the empty result below is due to the log-off. It
    // also leaves a hit count of 1 that the next search has to bring back to 0.
    ASSERT_EQ(contacts("lee").size(), 1u);
    quarrix::pimLogoff();
    EXPECT_TRUE(contacts("lee").empty());
    EXPECT_EQ(quarrix::contactHitCount, 0);
}

}  // namespace
}  // namespace testing_support
