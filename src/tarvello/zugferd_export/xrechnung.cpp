// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The German CIUS: what its rules demand beyond EN 16931, checked before
// anything is written, and the XML file itself.
#include "tarvello/zugferd_export/xrechnung.h"

#include "tarvello/core/leitweg_id.h"
#include "tarvello/io/atomic_file.h"
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/preflight_payment.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

namespace tarvello::zugferd_export {

namespace {

// Ends with the bullet of the first finding, so a single finding can be appended directly, as
// validate_xrechnung_data does for the postcode.
const QString HEADING = QStringLiteral("Die XRechnung wurde noch nicht erstellt:\n\n• ");
// Follows the findings about missing seller data, hence the leading blank. Findings about a
// malformed value quote that value instead.
const QString COMPANY_DATA = QStringLiteral(
    " Bitte unter „Firma“ → „Firmendaten“ eintragen und "
    "speichern; eine neue Rechnung übernimmt sie.");

// The e-mail and telephone forms the German rules accept.
bool is_email(const QString &text) {
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@([^@.\\s]+\\.)+[^@.\\s]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return email.match(text).hasMatch();
}

bool has_three_digits(const QString &text) {
    // The digits need not stand together; "12-3" has enough.
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) >= 3;
}

// The schemes of electronic addresses that EN 16931 knows (CEF EAS code list).
bool is_eas_scheme(const QString &scheme) {
    // Compared exactly, upper and lower case included. The list is split on the first call and
    // then kept.
    static const QStringList schemes =
        QStringLiteral(
            "0002 0007 0009 0037 0060 0088 0096 0097 0106 0130 0135 0142 0147 0151 0154 0158 0170 "
            "0177 "
            "0183 0184 0188 0190 0191 0192 0193 0194 0195 0196 0198 0199 0200 0201 0202 0203 0204 "
            "0205 "
            "0208 0209 0210 0211 0212 0213 0215 0216 0217 0218 0219 0220 0221 0225 0230 0235 0240 "
            "0244 "
            "0242 0245 0246 0248 9910 9913 9914 9915 9918 9919 9920 9922 9923 9924 9925 9926 9927 "
            "9928 "
            "9929 9930 9931 9932 9933 9934 9935 9936 9937 9938 9939 9940 9941 9942 9943 9944 9945 "
            "9946 "
            "9947 9948 9949 9950 9951 9952 9953 9957 9959 AN AQ AS AU EM")
            .split(QLatin1Char(' '));
    return schemes.contains(scheme);
}

// An address is of use only with its scheme, so the two travel together and are written to the
// data map together.
struct Endpoint {
    QString id;
    QString scheme;
};

// "0088:4000001123452" or "0204:991-33333TEST-33": an identifier with its scheme.
std::optional<Endpoint> scheme_and_id(const QString &text) {
    // Exactly four digits stand before the first colon; everything after it is the identifier,
    // which may hold further colons but no blanks. The letter schemes of the list, such as EM,
    // cannot be typed this way.
    static const QRegularExpression form(QStringLiteral("^([0-9]{4}):(\\S+)$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = form.match(text);
    // The form alone is not enough: "9999:123" has it, but 9999 is not in the list, so there is no
    // endpoint.
    if (!match.hasMatch() || !is_eas_scheme(match.captured(1))) {
        return std::nullopt;
    }
    return Endpoint{match.captured(2), match.captured(1)};
}

// An e-mail address, a Leitweg-ID, or an identifier with its scheme.
std::optional<Endpoint> any_endpoint(const QString &text) {
    if (is_email(text)) {
        return Endpoint{text, QStringLiteral("EM")};
    }
    // The shape alone does not make it a Leitweg-ID; leitweg_id_problem must find nothing either.
    // A text that fails here can still pass only as "scheme:identifier".
    if (looks_like_leitweg_id(text) && !leitweg_id_problem(text)) {
        return Endpoint{text, QStringLiteral("0204")};
    }
    return scheme_and_id(text);
}

// The buyer's electronic address by its kind: 1 e-mail, 2 Peppol-ID, 3 other.
std::optional<Endpoint> buyer_endpoint(const QString &text, int kind) {
    // The kind narrows what is accepted: an e-mail address under kind 2 gives no endpoint, while
    // kind 3 takes every form that any_endpoint knows. A value outside 1 to 3, such as 0 for no
    // choice, gives none.
    switch (kind) {
        case 1:
            return is_email(text) ? std::optional<Endpoint>(Endpoint{text, QStringLiteral("EM")})
                                  : std::nullopt;
        case 2:
            return scheme_and_id(text);
        case 3:
            return any_endpoint(text);
        default:
            return std::nullopt;
    }
}

// Name, telephone and e-mail are checked independently, and each adds at most one finding: either
// missing or malformed, never both.
void check_seller_contact(const InvoiceFields &invoice, QStringList &findings) {
    if (invoice.field(InvoiceField::seller_contact).trimmed().isEmpty()) {
        findings << QStringLiteral("Ansprechpartner des Rechnungsstellers fehlt.") + COMPANY_DATA;
    }
    const QString phone = invoice.field(InvoiceField::seller_phone).trimmed();
    if (phone.isEmpty()) {
        findings << QStringLiteral("Telefonnummer des Rechnungsstellers fehlt.") + COMPANY_DATA;
    } else if (!has_three_digits(phone)) {
        findings << QStringLiteral(
                        "Telefonnummer des Rechnungsstellers „%1“ enthält keine drei "
                        "Ziffern.")
                        .arg(phone);
    }
    const QString email = invoice.field(InvoiceField::seller_email).trimmed();
    if (email.isEmpty()) {
        findings << QStringLiteral("E-Mail-Adresse des Rechnungsstellers fehlt.") + COMPANY_DATA;
    } else if (!is_email(email)) {
        findings << QStringLiteral(
                        "E-Mail-Adresse des Rechnungsstellers „%1“ ist keine gültige "
                        "E-Mail-Adresse.")
                        .arg(email);
    }
}

void check_endpoints(const InvoiceFields &invoice, QStringList &findings) {
    const QString seller = invoice.field(InvoiceField::seller_endpoint).trimmed();
    if (seller.isEmpty()) {
        findings << QStringLiteral("Elektronische Adresse des Rechnungsstellers fehlt.") +
                        COMPANY_DATA;
    } else if (!any_endpoint(seller)) {
        findings << QStringLiteral(
                        "Elektronische Adresse des Rechnungsstellers „%1“ ist weder "
                        "eine E-Mail-Adresse noch eine Kennung der Form "
                        "„Schema:Kennung“ (z. B. 0088:4000001123452).")
                        .arg(seller);
    }
    const QString buyer = invoice.field(InvoiceField::buyer_endpoint).trimmed();
    // Address and kind are needed together: an address typed without a chosen kind (0) is reported
    // as missing, not as unfit.
    if (buyer.isEmpty() || invoice.endpoint_scheme_index == 0) {
        findings << QStringLiteral(
            "Elektronische Empfängeradresse fehlt: Die XRechnung verlangt die elektronische "
            "Adresse des Empfängers und ihre „Art der Kennung“ (oft eine E-Mail-Adresse oder "
            "die Leitweg-ID als „Andere elektronische Kennung“).");
    } else if (!buyer_endpoint(buyer, invoice.endpoint_scheme_index)) {
        findings << QStringLiteral(
                        "Elektronische Empfängeradresse „%1“ passt nicht zur Art der "
                        "Kennung: erwartet wird eine E-Mail-Adresse, eine "
                        "Leitweg-ID oder „Schema:Kennung“ (z. B. 0088:4000001123452).")
                        .arg(buyer);
    }
}

}  // namespace

// A proposal only, so the shape of the reference is enough and leitweg_id_problem is not asked.
// The public buyer mark must match exactly, as that field is not trimmed.
bool proposes_xrechnung(const InvoiceFields &invoice) {
    return invoice.field(InvoiceField::public_buyer) == PUBLIC_BUYER_MARK ||
           looks_like_leitweg_id(invoice.field(InvoiceField::buyer_reference).trimmed());
}

// Collects and never stops at the first gap; an empty list means that nothing is missing. The
// findings keep the order of the checks.
QStringList xrechnung_findings(const InvoiceFields &invoice) {
    QStringList findings;
    if (invoice.field(InvoiceField::buyer_reference).trimmed().isEmpty()) {
        findings << QStringLiteral(
            "Leitweg-ID / Käuferreferenz fehlt: Die XRechnung verlangt sie. Bitte die "
            "Leitweg-ID oder die Referenz eintragen, die der Auftraggeber vorgibt.");
    }
    check_seller_contact(invoice, findings);
    check_endpoints(invoice, findings);
    // The payment instructions are checked with the other payment data; only their absence
    // is the German rules' own finding. A refund names the account it goes to.
    if (pays_back(invoice)) {
        // Only an empty field is tested here; an IBAN that cannot be right is a finding of
        // refund_instructions, so the user does not read about it twice.
        if (invoice.field(InvoiceField::buyer_iban).trimmed().isEmpty()) {
            findings << QStringLiteral(
                "Zahlungsanweisung fehlt: Die XRechnung einer Gutschrift oder Erstattung "
                "verlangt das Konto, auf das erstattet wird. Bitte „IBAN für die Erstattung“ "
                "eintragen (beim Kunden hinterlegt, übernimmt „Kunde auswählen …“ sie).");
        }
    } else if (invoice.field(InvoiceField::seller_iban).trimmed().isEmpty()) {
        findings << QStringLiteral(
                        "Zahlungsanweisung fehlt: Die XRechnung verlangt die "
                        "Bankverbindung (IBAN) des Rechnungsstellers.") +
                        COMPANY_DATA;
    }
    return findings;
}

void add_contact_terms(facturx::DataMap &map, const InvoiceFields &invoice) {
    // A reference, so what is inserted below lands in the BG-4 of the given map and not in a copy.
    facturx::DataMap &seller = map.map(QStringLiteral("BG-4"));
    facturx::DataMap contact;
    const std::pair<const char *, InvoiceField> contact_terms[] = {
        {"BT-41", InvoiceField::seller_contact},
        {"BT-42", InvoiceField::seller_phone},
        {"BT-43", InvoiceField::seller_email},
    };
    for (const auto &[term, field] : contact_terms) {
        // Blank fields are left out instead of being written as empty terms.
        if (const QString value = invoice.field(field).trimmed(); !value.isEmpty()) {
            contact.insert(QString::fromLatin1(term), value);
        }
    }
    // Without any contact data the whole group is dropped, so no empty BG-6 appears.
    if (!contact.empty()) {
        seller.insert(QStringLiteral("BG-6"), contact);
    }
    const auto add_endpoint = [](facturx::DataMap &party, const std::optional<Endpoint> &endpoint) {
        if (endpoint) {
            party.insert(QStringLiteral("endpoint"), endpoint->id);
            party.insert(QStringLiteral("endpoint_scheme"), endpoint->scheme);
        }
    };
    // An address in no accepted form is left out without a message. For an XRechnung
    // xrechnung_findings has already reported it; other e-invoices simply go without.
    add_endpoint(seller, any_endpoint(invoice.field(InvoiceField::seller_endpoint).trimmed()));
    add_endpoint(map.map(QStringLiteral("BG-7")),
                 buyer_endpoint(invoice.field(InvoiceField::buyer_endpoint).trimmed(),
                                invoice.endpoint_scheme_index));
}

void add_xrechnung_terms(facturx::DataMap &map, const InvoiceFields &invoice) {
    map.insert(QStringLiteral("BT-24"), XRECHNUNG_SPECIFICATION);
    add_contact_terms(map, invoice);
}

facturx::DataMap validate_xrechnung_data(const InvoiceFields &invoice) {
    // The German findings are handed over here, so that they are reported together with those of
    // the general preflight and the user does not meet them one round later.
    facturx::DataMap map = _checked_data_map(invoice, HEADING, xrechnung_findings(invoice));
    // With nothing to pay the e-invoice names no account; the German rules still want
    // payment instructions, and the seller's account is where any payment would go.
    if (!map.contains(QStringLiteral("BG-16"))) {
        // payment_instructions needs a list to write to, but its findings are not read here.
        // Without an IBAN it returns nothing and the map stays as it is.
        QStringList checked_already;
        if (auto means = payment_instructions(invoice, checked_already)) {
            map.insert(QStringLiteral("BG-16"), std::move(*means));
        }
    }
    // The postcode is looked up in the finished data map, not in the invoice fields, so this check
    // can run only after the map is built and its finding comes alone, after all others are
    // settled.
    if (!map.map(QStringLiteral("BG-7")).contains(QStringLiteral("postcode"))) {
        throw ExportPreflightError(
            HEADING + QStringLiteral("Rechnungsempfänger: Postleitzahl fehlt. Die XRechnung "
                                     "verlangt sie auch für Anschriften, die sonst ohne "
                                     "auskommen. Bitte die Postleitzahl in die Anschrift "
                                     "schreiben."));
    }
    add_xrechnung_terms(map, invoice);
    return map;
}

void create_xrechnung(const InvoiceFields &invoice, const QString &target_xml) {
    // Data check, XML and schema check all come before the disk is touched, so a failure leaves
    // neither a new folder nor a file behind.
    const QByteArray xml = checked_cii_xml(validate_xrechnung_data(invoice));
    _make_target_folder(target_xml);
    io::write_file_atomically(target_xml, xml);
}

}  // namespace tarvello::zugferd_export
