// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The business terms in OASIS UBL 2.1 (Invoice and CreditNote).
#include "tarvello/parser/einvoice_paths.h"

namespace tarvello::parser {

namespace {

// Maps the numbers of the business terms to the places in a UBL document where their values stand.
// The macros are string literals that the compiler joins with the literal after them, so each row
// of the table holds one complete path. Two helpers build the row sets that recur under different
// numbers, for postal addresses and for document-level allowances and charges. Rows inside a
// group, such as an address, an invoice line or a VAT subtotal, are written relative to the path
// that opens the group. ubl_paths() puts all of it together once and hands out the same table on
// each call.
#define SELLER "cac:AccountingSupplierParty/cac:Party/"
#define BUYER "cac:AccountingCustomerParty/cac:Party/"
// The closing slash belongs to the prefix here and in the other prefixes; without it the two
// joined literals would run into one wrong element name.
#define MEANS "cac:PaymentMeans/"
// Serves the totals from 106 to 115 except 110 and 111, which stand under cac:TaxTotal instead.
#define SUMS "cac:LegalMonetaryTotal/"
// UBL uses one element for allowances and charges, so the indicator in the brackets has to tell
// them apart. This prefix is for rows within an invoice line; the document-level groups at the end
// of the table spell out the same condition as their own path, without the slash.
#define LINE_ALLOWANCE "cac:AllowanceCharge[cbc:ChargeIndicator=false]/"
// Differs from the prefix above only in the indicator, so a changed path has to be changed in
// both.
#define LINE_CHARGE "cac:AllowanceCharge[cbc:ChargeIndicator=true]/"
// A whole path rather than a prefix, hence no closing slash: it comes last, as in SELLER
// VAT_SCHEME. The condition picks the registration whose scheme is VAT; row 32 uses the opposite
// condition for the seller's other one.
#define VAT_SCHEME "cac:PartyTaxScheme[cac:TaxScheme/cbc:ID=VAT]/cbc:CompanyID"

// Takes each number singly because they are not consecutive: the seller's third address line is
// 162, between 36 and 37. All seven are plain ints, so two swapped arguments compile and file,
// say, the city under the post code.
std::vector<TermPath> address(int line_one, int line_two, int line_three, int city, int post_code,
                              int subdivision, int country) {
    return {{line_one, "cbc:StreetName"},
            {line_two, "cbc:AdditionalStreetName"},
            {line_three, "cac:AddressLine/cbc:Line"},
            {city, "cbc:CityName"},
            {post_code, "cbc:PostalZone"},
            {subdivision, "cbc:CountrySubentity"},
            {country, "cac:Country/cbc:IdentificationCode"}};
}

// Counts upwards from `first`, so the order of the rows is the numbering: 92 gives 92 for the
// amount up to 98 for the reason code, and 99 gives 99 to 105. A row put in the middle would need
// its own offset and shift those after it. The allowances of an invoice line do not fit this, as
// they have no tax category and only five numbers, 136 to 140.
std::vector<TermPath> allowance_charge(int first) {
    return {{first, "cbc:Amount"},
            {first + 1, "cbc:BaseAmount"},
            {first + 2, "cbc:MultiplierFactorNumeric"},
            {first + 3, "cac:TaxCategory/cbc:ID"},
            {first + 4, "cac:TaxCategory/cbc:Percent"},
            {first + 5, "cbc:AllowanceChargeReason"},
            {first + 6, "cbc:AllowanceChargeReasonCode"}};
}

}  // namespace

// The table is built on the first call, which C++ makes safe even when several threads arrive at
// once, and it lives until the program ends, so callers may keep the reference.
const SyntaxPaths &ubl_paths() {
    // The members are filled by position, so the order of the blocks must follow SyntaxPaths. A
    // bar separates the element names of Invoice and CreditNote, as in row 3, and @ names an
    // attribute. Numbers 9, 90, 110 and 130 have two rows each because their value can stand in
    // two places; for 110 the narrower path, tied to a currency, comes before the general one.
    // $BT-5 and $BT-6 refer to the currency codes in rows 5 and 6, which tell the two tax totals
    // apart.
    static const SyntaxPaths paths{
        {
            {1, "cbc:ID"},
            {2, "cbc:IssueDate"},
            {3, "cbc:InvoiceTypeCode|cbc:CreditNoteTypeCode"},
            {5, "cbc:DocumentCurrencyCode"},
            {6, "cbc:TaxCurrencyCode"},
            {7, "cbc:TaxPointDate"},
            {8, "cac:InvoicePeriod/cbc:DescriptionCode"},
            {9, "cbc:DueDate"},
            {9, MEANS "cbc:PaymentDueDate"},
            {10, "cbc:BuyerReference"},
            {11, "cac:ProjectReference/cbc:ID"},
            {12, "cac:ContractDocumentReference/cbc:ID"},
            {13, "cac:OrderReference/cbc:ID"},
            {14, "cac:OrderReference/cbc:SalesOrderID"},
            {16, "cac:DespatchDocumentReference/cbc:ID"},
            {19, "cbc:AccountingCost"},
            {20, "cac:PaymentTerms/cbc:Note"},
            {22, "cbc:Note"},
            {23, "cbc:ProfileID"},
            {24, "cbc:CustomizationID"},
            {25, "cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"},
            {26, "cac:BillingReference/cac:InvoiceDocumentReference/cbc:IssueDate"},
            {27, SELLER "cac:PartyLegalEntity/cbc:RegistrationName"},
            {28, SELLER "cac:PartyName/cbc:Name"},
            {29, SELLER "cac:PartyIdentification/cbc:ID[@schemeID!=SEPA]"},
            {30, SELLER "cac:PartyLegalEntity/cbc:CompanyID"},
            {31, SELLER VAT_SCHEME},
            {32, SELLER "cac:PartyTaxScheme[cac:TaxScheme/cbc:ID!=VAT]/cbc:CompanyID"},
            {33, SELLER "cac:PartyLegalEntity/cbc:CompanyLegalForm"},
            {34, SELLER "cbc:EndpointID"},
            {41, SELLER "cac:Contact/cbc:Name"},
            {42, SELLER "cac:Contact/cbc:Telephone"},
            {43, SELLER "cac:Contact/cbc:ElectronicMail"},
            {44, BUYER "cac:PartyLegalEntity/cbc:RegistrationName"},
            {45, BUYER "cac:PartyName/cbc:Name"},
            {46, BUYER "cac:PartyIdentification/cbc:ID"},
            {47, BUYER "cac:PartyLegalEntity/cbc:CompanyID"},
            {48, BUYER VAT_SCHEME},
            {49, BUYER "cbc:EndpointID"},
            {56, BUYER "cac:Contact/cbc:Name"},
            {57, BUYER "cac:Contact/cbc:Telephone"},
            {58, BUYER "cac:Contact/cbc:ElectronicMail"},
            {62, "cac:TaxRepresentativeParty/cac:PartyName/cbc:Name"},
            {63, "cac:TaxRepresentativeParty/" VAT_SCHEME},
            {70, "cac:Delivery/cac:DeliveryParty/cac:PartyName/cbc:Name"},
            {71, "cac:Delivery/cac:DeliveryLocation/cbc:ID"},
            {72, "cac:Delivery/cbc:ActualDeliveryDate"},
            {73, "cac:InvoicePeriod/cbc:StartDate"},
            {74, "cac:InvoicePeriod/cbc:EndDate"},
            {81, MEANS "cbc:PaymentMeansCode"},
            {82, MEANS "cbc:PaymentMeansCode/@name"},
            {83, MEANS "cbc:PaymentID"},
            {84, MEANS "cac:PayeeFinancialAccount/cbc:ID"},
            {85, MEANS "cac:PayeeFinancialAccount/cbc:Name"},
            {86, MEANS "cac:PayeeFinancialAccount/cac:FinancialInstitutionBranch/cbc:ID"},
            {89, MEANS "cac:PaymentMandate/cbc:ID"},
            {90, SELLER "cac:PartyIdentification/cbc:ID[@schemeID=SEPA]"},
            {90, "cac:PayeeParty/cac:PartyIdentification/cbc:ID[@schemeID=SEPA]"},
            {91, MEANS "cac:PaymentMandate/cac:PayerFinancialAccount/cbc:ID"},
            {106, SUMS "cbc:LineExtensionAmount"},
            {107, SUMS "cbc:AllowanceTotalAmount"},
            {108, SUMS "cbc:ChargeTotalAmount"},
            {109, SUMS "cbc:TaxExclusiveAmount"},
            {110, "cac:TaxTotal/cbc:TaxAmount[@currencyID=$BT-5]"},
            {110, "cac:TaxTotal/cbc:TaxAmount"},
            {111, "cac:TaxTotal/cbc:TaxAmount[@currencyID=$BT-6]"},
            {112, SUMS "cbc:TaxInclusiveAmount"},
            {113, SUMS "cbc:PrepaidAmount"},
            {114, SUMS "cbc:PayableRoundingAmount"},
            {115, SUMS "cbc:PayableAmount"},
        },
        {22},
        {SELLER "cac:PostalAddress", address(35, 36, 162, 37, 38, 39, 40)},
        {BUYER "cac:PostalAddress", address(50, 51, 163, 52, 53, 54, 55)},
        {"cac:Delivery/cac:DeliveryLocation/cac:Address", address(75, 76, 165, 77, 78, 79, 80)},
        {"cac:InvoiceLine|cac:CreditNoteLine",
         {
             {126, "cbc:ID"},
             {127, "cbc:Note"},
             {128, "cac:DocumentReference[cbc:DocumentTypeCode=130]/cbc:ID"},
             {129, "cbc:InvoicedQuantity|cbc:CreditedQuantity"},
             {130, "cbc:InvoicedQuantity/@unitCode"},
             {130, "cbc:CreditedQuantity/@unitCode"},
             {131, "cbc:LineExtensionAmount"},
             {132, "cac:OrderLineReference/cbc:LineID"},
             {133, "cbc:AccountingCost"},
             {134, "cac:InvoicePeriod/cbc:StartDate"},
             {135, "cac:InvoicePeriod/cbc:EndDate"},
             {136, LINE_ALLOWANCE "cbc:Amount"},
             {137, LINE_ALLOWANCE "cbc:BaseAmount"},
             {138, LINE_ALLOWANCE "cbc:MultiplierFactorNumeric"},
             {139, LINE_ALLOWANCE "cbc:AllowanceChargeReason"},
             {140, LINE_ALLOWANCE "cbc:AllowanceChargeReasonCode"},
             {141, LINE_CHARGE "cbc:Amount"},
             {142, LINE_CHARGE "cbc:BaseAmount"},
             {143, LINE_CHARGE "cbc:MultiplierFactorNumeric"},
             {144, LINE_CHARGE "cbc:AllowanceChargeReason"},
             {145, LINE_CHARGE "cbc:AllowanceChargeReasonCode"},
             {146, "cac:Price/cbc:PriceAmount"},
             {147, "cac:Price/cac:AllowanceCharge/cbc:Amount"},
             {148, "cac:Price/cac:AllowanceCharge/cbc:BaseAmount"},
             {149, "cac:Price/cbc:BaseQuantity"},
             {150, "cac:Price/cbc:BaseQuantity/@unitCode"},
             {151, "cac:Item/cac:ClassifiedTaxCategory/cbc:ID"},
             {152, "cac:Item/cac:ClassifiedTaxCategory/cbc:Percent"},
             {153, "cac:Item/cbc:Name"},
             {154, "cac:Item/cbc:Description"},
             {155, "cac:Item/cac:SellersItemIdentification/cbc:ID"},
             {156, "cac:Item/cac:BuyersItemIdentification/cbc:ID"},
             {157, "cac:Item/cac:StandardItemIdentification/cbc:ID"},
             {159, "cac:Item/cac:OriginCountry/cbc:IdentificationCode"},
         },
         {136, 137, 138, 139, 140, 141, 142, 143, 144, 145}},
        {"cac:TaxTotal/cac:TaxSubtotal",
         {
             {116, "cbc:TaxableAmount"},
             {117, "cbc:TaxAmount"},
             {118, "cac:TaxCategory/cbc:ID"},
             {119, "cac:TaxCategory/cbc:Percent"},
             {120, "cac:TaxCategory/cbc:TaxExemptionReason"},
             {121, "cac:TaxCategory/cbc:TaxExemptionReasonCode"},
         }},
        {"cac:AllowanceCharge[cbc:ChargeIndicator=false]", allowance_charge(92)},
        {"cac:AllowanceCharge[cbc:ChargeIndicator=true]", allowance_charge(99)},
    };
    return paths;
}

}  // namespace tarvello::parser
