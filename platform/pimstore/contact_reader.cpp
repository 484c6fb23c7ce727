#include "platform/pimstore/contact_reader.h"

#include <KContacts/Addressee>
#include <KContacts/VCardConverter>
#include <algorithm>
#include <initializer_list>

#include "platform/linux/ascii_text.h"
#include "platform/pim.h"
#include "platform/pimstore/card_lines.h"
#include "platform/pimstore/component_chunks.h"
#include "platform/pimstore/qt_text.h"
#include "platform/pimstore/vendor_cards.h"

namespace platform::pimstore {

namespace {

using KContacts::PhoneNumber;

// The X- fields that address books write for the relations and the assistant, as
// KContacts keeps them ("APP-NAME"), compared ignoring case.
const std::initializer_list<const char*> kSpouseKeys = {"KADDRESSBOOK-X-SpousesName", "MS-SPOUSE", "EVOLUTION-SPOUSE",
                                                        "SPOUSE"};
const std::initializer_list<const char*> kChildrenKeys = {"KADDRESSBOOK-X-Children", "MS-CHILD", "MS-CHILDREN",
                                                          "EVOLUTION-CHILDREN", "CHILDREN", "CHILD"};
const std::initializer_list<const char*> kAssistantKeys = {"KADDRESSBOOK-X-AssistantsName", "MS-ASSISTANT",
                                                           "EVOLUTION-ASSISTANT", "ASSISTANT"};
const std::initializer_list<const char*> kAssistantPhoneTypes = {"X-ASSISTANT", "X-EVOLUTION-ASSISTANT", "ASSISTANT"};

// Types that make a number something other than a plain voice line of its place.
constexpr int kNotVoice = PhoneNumber::Fax | PhoneNumber::Cell | PhoneNumber::Pager | PhoneNumber::Car |
                          PhoneNumber::Video | PhoneNumber::Modem | PhoneNumber::Bbs | PhoneNumber::Isdn |
                          PhoneNumber::Pcs;

// The TYPE values of a property. KContacts marks this access deprecated, yet it is the only
// public way to the values it does not turn into flags (relation kinds, assistant numbers).
template <typename Property>
QStringList typeValues(const Property& property) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return property.parameters().value(QStringLiteral("type"));
#pragma GCC diagnostic pop
}

QString customField(const KContacts::Addressee& contact, std::initializer_list<const char*> keys) {
    const QStringList customs = contact.customs();
    for (const char* key : keys) {
        for (const QString& custom : customs) {
            const int colon = custom.indexOf(QLatin1Char(':'));
            if (colon > 0 && custom.left(colon).compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return custom.mid(colon + 1);
        }
    }
    return {};
}

QStringList relatedOfType(const KContacts::Addressee& contact, const QString& type) {
    QStringList found;
    for (const KContacts::Related& related : contact.relationships()) {
        if (typeValues(related).contains(type, Qt::CaseInsensitive)) found << related.related();
    }
    return found;
}

bool isAssistantPhone(const PhoneNumber& phone) {
    const QStringList types = typeValues(phone);
    for (const char* type : kAssistantPhoneTypes)
        if (types.contains(QLatin1String(type), Qt::CaseInsensitive)) return true;
    return false;
}

// A number written with no type, or only as a voice line or the preferred one, says nothing
// of where it rings: it is taken as a home number, the first place a person is called.
bool isUntypedVoice(const PhoneNumber& phone) {
    for (const QString& value : typeValues(phone)) {
        for (const QString& type : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString trimmed = type.trimmed();
            if (trimmed.compare(QLatin1String("VOICE"), Qt::CaseInsensitive) != 0 &&
                trimmed.compare(QLatin1String("PREF"), Qt::CaseInsensitive) != 0)
                return false;
        }
    }
    return true;
}

// A number written as a tel: URI (vCard 4.0, "tel:+1-555-0100;ext=42") is shown as a number
// is written elsewhere: without "tel:" and the URI's parameters, its extension as " ext. 42".
QString phoneText(const PhoneNumber& phone) {
    const QString number = phone.number();
    if (!number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) return number;
    const QStringList parts = number.mid(4).split(QLatin1Char(';'));
    QString text = parts.first();
    for (int i = 1; i < parts.size(); ++i) {  // Qt 5 lists count in int
        if (parts[i].startsWith(QLatin1String("ext="), Qt::CaseInsensitive) && parts[i].size() > 4)
            text += QLatin1String(" ext. ") + parts[i].mid(4);
    }
    return text;
}

void mapPhones(const KContacts::Addressee& contact, std::vector<std::u16string>& texts) {
    auto fillFirstEmpty = [&](std::initializer_list<ContactProperty> targets, const QString& number) {
        for (ContactProperty slot : targets) {
            std::u16string& text = texts[static_cast<std::size_t>(slot)];
            if (text.empty()) {
                text = toU16(number);
                return;
            }
        }
    };
    for (const PhoneNumber& phone : contact.phoneNumbers()) {
        const PhoneNumber::Type type = phone.type();
        const QString number = phoneText(phone);
        if (number.isEmpty()) continue;
        if (isAssistantPhone(phone)) {
            fillFirstEmpty({ContactProperty::AssistantTelephoneNumber}, number);
        } else if (type & PhoneNumber::Home) {
            if (type & PhoneNumber::Fax)
                fillFirstEmpty({ContactProperty::HomeFaxNumber}, number);
            else if (!(type & kNotVoice))
                fillFirstEmpty({ContactProperty::HomeTelephoneNumber, ContactProperty::Home2TelephoneNumber}, number);
        } else if (type & PhoneNumber::Work) {
            if (type & PhoneNumber::Fax)
                fillFirstEmpty({ContactProperty::BusinessFaxNumber}, number);
            else if (!(type & kNotVoice))
                fillFirstEmpty({ContactProperty::BusinessTelephoneNumber, ContactProperty::Business2TelephoneNumber},
                               number);
        } else if (isUntypedVoice(phone)) {
            fillFirstEmpty({ContactProperty::HomeTelephoneNumber, ContactProperty::Home2TelephoneNumber}, number);
        }
    }
}

void mapAddresses(const KContacts::Addressee& contact, std::vector<std::u16string>& texts) {
    bool home = false;
    bool work = false;
    for (const KContacts::Address& address : contact.addresses()) {
        if (!home && (address.type() & KContacts::Address::Home)) {
            home = true;
            texts[static_cast<int>(ContactProperty::HomeAddressStreet)] = toU16(address.street());
            texts[static_cast<int>(ContactProperty::HomeAddressCity)] = toU16(address.locality());
        } else if (!work && (address.type() & KContacts::Address::Work)) {
            work = true;
            texts[static_cast<int>(ContactProperty::BusinessAddressStreet)] = toU16(address.street());
            texts[static_cast<int>(ContactProperty::BusinessAddressCity)] = toU16(address.locality());
        }
    }
}

// KContacts moves the preferred address to the front; the store's first and second
// addresses are those of the file, so they are put back in file order.
QStringList emailsInFileOrder(const KContacts::Addressee& contact, const QByteArray& vcard) {
    QStringList emails = contact.emails();
    std::stable_sort(emails.begin(), emails.end(), [&](const QString& a, const QString& b) {
        auto at = [&](const QString& email) {
            const int index = vcard.indexOf(email.toUtf8());
            return index < 0 ? vcard.size() : index;
        };
        return at(a) < at(b);
    });
    return emails;
}

// A quoted-printable value whose last line ends with a soft break ("=") asks for a next line
// that is not there: in a file cut in the middle of such a value, the break runs into the
// closing END line, and the parser then never returns while its memory grows. A soft break
// with nothing after it continues nothing, so it is dropped.
std::string withoutDanglingSoftBreak(const std::string& vcard) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t end = vcard.size();
    while (end > 0 && isBlank(vcard[end - 1])) --end;
    const std::size_t endLine = vcard.rfind('\n', end == 0 ? 0 : end - 1);  // the END line starts after it
    if (endLine == std::string::npos) return vcard;
    std::size_t last = endLine;
    while (last > 0 && isBlank(vcard[last - 1])) --last;
    if (last == 0 || vcard[last - 1] != '=') return vcard;
    std::string cut = vcard;
    cut.erase(last - 1, 1);
    return cut;
}

// The card's notes as one text. The parser keeps only a card's last NOTE; where a card has
// several, each is read on its own, as the parser reads a note (escapes, charset, encoding),
// and they are joined in file order, each on a line of its own as a note's own lines are
// (a comma, which joins several CATEGORIES, would run one note's last sentence into the
// next's first); empty ones add nothing.
QString notesOf(const std::string& vcard, const KContacts::Addressee& contact) {
    const std::vector<PropertyLines> lines = propertyLines(vcard);
    std::string_view version;
    std::vector<const PropertyLines*> notes;
    for (const PropertyLines& property : lines) {
        const std::string_view name = plainName(property.first);
        if (linux_host::equalsIgnoringCase(name, "NOTE")) notes.push_back(&property);
        else if (linux_host::equalsIgnoringCase(name, "VERSION")) version = property.first;
    }
    if (notes.size() < 2) return contact.note();
    QStringList texts;
    for (const PropertyLines* note : notes) {
        std::string card = "BEGIN:VCARD\r\n";
        if (!version.empty()) card.append(version).append("\r\n");
        card.append(vcard, note->offset, note->end - note->offset).append("\r\nEND:VCARD\r\n");
        const QByteArray bytes = QByteArray::fromRawData(card.data(), static_cast<int>(card.size()));
        const QString text = KContacts::VCardConverter().parseVCard(bytes).note();
        if (!text.isEmpty()) texts << text;
    }
    return texts.join(QLatin1Char('\n'));
}

}  // namespace

std::optional<PimRecord> readContact(const std::string& source, const std::u16string& fallbackIdentity) {
    std::string vcard = withoutDanglingSoftBreak(source);
    plainVendorCard(vcard);
    const QByteArray bytes = QByteArray::fromRawData(vcard.data(), static_cast<int>(vcard.size()));
    const KContacts::Addressee contact = KContacts::VCardConverter().parseVCard(bytes);
    if (contact.isEmpty()) return std::nullopt;

    PimRecord record;
    record.identity = hasUidLine(vcard) && !contact.uid().isEmpty() ? toU16(contact.uid()) : fallbackIdentity;
    record.texts.resize(kContactPropertyCount);
    auto set = [&](ContactProperty property, const QString& text) { record.texts[static_cast<std::size_t>(property)] = toU16(text); };

    set(ContactProperty::FirstName, contact.givenName());
    // A card of an organisation, or one that gives only the name to show (no N, as vCard 4.0
    // and 2.1 allow, or an empty one), is known by that name: it is listed and found by it.
    const bool named = !contact.familyName().isEmpty() || !contact.givenName().isEmpty();
    set(ContactProperty::LastName, named ? contact.familyName() : contact.formattedName());
    set(ContactProperty::Title, contact.prefix());
    set(ContactProperty::Suffix, contact.suffix());
    QStringList spouses = relatedOfType(contact, QStringLiteral("spouse"));
    set(ContactProperty::Spouse, spouses.isEmpty() ? customField(contact, kSpouseKeys) : spouses.first());
    QStringList children = relatedOfType(contact, QStringLiteral("child"));
    set(ContactProperty::Children, children.isEmpty() ? customField(contact, kChildrenKeys) : children.join(QStringLiteral(", ")));
    mapPhones(contact, record.texts);
    mapAddresses(contact, record.texts);
    set(ContactProperty::CompanyName, contact.organization());
    set(ContactProperty::AssistantName, customField(contact, kAssistantKeys));
    const QStringList emails = emailsInFileOrder(contact, bytes);
    if (emails.size() > 0) set(ContactProperty::Email1Address, emails[0]);
    if (emails.size() > 1) set(ContactProperty::Email2Address, emails[1]);
    QUrl web = contact.url().url();
    if (web.isEmpty() && !contact.extraUrlList().isEmpty()) web = contact.extraUrlList().first().url();
    set(ContactProperty::WebPage, web.toString());
    set(ContactProperty::Body, notesOf(vcard, contact));
    set(ContactProperty::Categories, contact.categories().join(QStringLiteral(", ")));
    record.source = source;
    return record;
}

}  // namespace platform::pimstore
