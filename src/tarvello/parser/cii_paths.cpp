// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The business terms in UN/CEFACT CII (CrossIndustryInvoice D16B).
#include "tarvello/parser/einvoice_paths.h"

namespace tarvello::parser {

namespace {

// Maps the numbers of an invoice's business terms to the places in CII XML that hold them, as one
// constant table. The macros are string literals that the compiler joins to their neighbours, so
// the row for term 1 reads rsm:ExchangedDocument/ram:ID. Rows of the first list carry full paths,
// while addresses, invoice lines, tax breakdowns and allowances or charges form groups of a base
// path and rows relative to it. Two helpers build rows for groups that share a shape but not their
// numbers. cii_paths() hands out the finished table and reads no XML itself.
#define DOC "rsm:ExchangedDocument/"
// The prefixes end in a slash, so a row adds the child's name directly. A second slash at the
// start of a row would leave an empty step in the path.
#define CONTEXT "rsm:ExchangedDocumentContext/"
// The agreement, delivery and settlement branches are siblings under one transaction element. The
// invoice lines are a further sibling, which is why their group spells out its own base path.
#define AGREEMENT "rsm:SupplyChainTradeTransaction/ram:ApplicableHeaderTradeAgreement/"
#define DELIVERY "rsm:SupplyChainTradeTransaction/ram:ApplicableHeaderTradeDelivery/"
// MEANS, TERMS and SUMS build on this prefix, as do the groups for tax and for document-level
// allowances and charges, so a change here moves all of their paths at once.
#define SETTLEMENT "rsm:SupplyChainTradeTransaction/ram:ApplicableHeaderTradeSettlement/"
// Expands to two literals that join with the row's own, so term 27 ends in
// ram:ApplicableHeaderTradeAgreement/ram:SellerTradeParty/ram:Name. No comma may stand between
// macro and literal, since it would begin a new initializer instead of continuing the path.
#define SELLER AGREEMENT "ram:SellerTradeParty/"
#define BUYER AGREEMENT "ram:BuyerTradeParty/"
#define MEANS SETTLEMENT "ram:SpecifiedTradeSettlementPaymentMeans/"
#define TERMS SETTLEMENT "ram:SpecifiedTradePaymentTerms/"
#define SUMS SETTLEMENT "ram:SpecifiedTradeSettlementHeaderMonetarySummation/"
// A suffix, so unlike the prefixes it starts with the slash and follows an element name directly:
// term 2 ends in ram:IssueDateTime/udt:DateTimeString. Terms 7 and 26 write out their endings
// because their last elements are udt:DateString and qdt:DateTimeString.
#define DATE "/udt:DateTimeString"
// Relative to one invoice line, so it fits only rows of the line group. Allowances and charges use
// the same element and differ only in the indicator; without the condition in brackets, terms 136
// and 141 would have the same path.
#define LINE_ALLOWANCE                                                   \
    "ram:SpecifiedLineTradeSettlement/ram:SpecifiedTradeAllowanceCharge" \
    "[ram:ChargeIndicator/udt:Indicator=false]/"
// The values in brackets stand without quotes, as they do in @schemeID=VA. XPath would take such a
// bare word for an element name, so these paths are a notation of their own and new rows should
// keep to the forms already used here.
#define LINE_CHARGE                                                      \
    "ram:SpecifiedLineTradeSettlement/ram:SpecifiedTradeAllowanceCharge" \
    "[ram:ChargeIndicator/udt:Indicator=true]/"

// The arguments are term numbers in the order of the rows, not in rising order: the seller passes
// 35, 36, 162, 37, so 162 becomes the third address line and 37 the city. All seven are plain
// ints, and two swapped ones still compile and put a value under the wrong term. The paths are
// relative to a postal address element, which lets seller, buyer and delivery address share them.
std::vector<TermPath> address(int line_one, int line_two, int line_three, int city, int post_code,
                              int subdivision, int country) {
    return {{line_one, "ram:LineOne"},       {line_two, "ram:LineTwo"},
            {line_three, "ram:LineThree"},   {city, "ram:CityName"},
            {post_code, "ram:PostcodeCode"}, {subdivision, "ram:CountrySubDivisionName"},
            {country, "ram:CountryID"}};
}

// Numbers seven rows in sequence from `first`: 92 gives 92 for the amount, 95 for the tax category
// and 98 for the reason code, and 99 runs on to 105. The offsets are the term numbers, so a row
// inserted in the middle would renumber those after it. Line allowances and charges do not use
// this, as they have five terms each and no tax category.
std::vector<TermPath> allowance_charge(int first) {
    return {{first, "ram:ActualAmount"},
            {first + 1, "ram:BasisAmount"},
            {first + 2, "ram:CalculationPercent"},
            {first + 3, "ram:CategoryTradeTax/ram:CategoryCode"},
            {first + 4, "ram:CategoryTradeTax/ram:RateApplicablePercent"},
            {first + 5, "ram:Reason"},
            {first + 6, "ram:ReasonCode"}};
}

}  // namespace

// Built on the first call, which C++ makes safe between threads, and shared from then on. The
// members are filled by position, so groups of the same shape can be swapped without a compiler
// error. A term may have several rows, such as 84 for an IBAN or another account number; for 110
// the row bound to a currency stands before the one without. $BT-5 and $BT-6 refer to the
// currencies of rows 5 and 6 and so tell apart two tax totals under one element name. The bare
// lists with 22 and with 136 to 145 repeat numbers from the rows before them.
const SyntaxPaths &cii_paths() {
    static const SyntaxPaths paths{
        {
            {1, DOC "ram:ID"},
            {2, DOC "ram:IssueDateTime" DATE},
            {3, DOC "ram:TypeCode"},
            {5, SETTLEMENT "ram:InvoiceCurrencyCode"},
            {6, SETTLEMENT "ram:TaxCurrencyCode"},
            {7, SETTLEMENT "ram:ApplicableTradeTax/ram:TaxPointDate/udt:DateString"},
            {8, SETTLEMENT "ram:ApplicableTradeTax/ram:DueDateTypeCode"},
            {9, TERMS "ram:DueDateDateTime" DATE},
            {10, AGREEMENT "ram:BuyerReference"},
            {11, AGREEMENT "ram:SpecifiedProcuringProject/ram:ID"},
            {12, AGREEMENT "ram:ContractReferencedDocument/ram:IssuerAssignedID"},
            {13, AGREEMENT "ram:BuyerOrderReferencedDocument/ram:IssuerAssignedID"},
            {14, AGREEMENT "ram:SellerOrderReferencedDocument/ram:IssuerAssignedID"},
            {16, DELIVERY "ram:DespatchAdviceReferencedDocument/ram:IssuerAssignedID"},
            {19, SETTLEMENT "ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID"},
            {20, TERMS "ram:Description"},
            {22, DOC "ram:IncludedNote/ram:Content"},
            {23, CONTEXT "ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID"},
            {24, CONTEXT "ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"},
            {25, SETTLEMENT "ram:InvoiceReferencedDocument/ram:IssuerAssignedID"},
            {26, SETTLEMENT "ram:InvoiceReferencedDocument/ram:FormattedIssueDateTime/"
                            "qdt:DateTimeString"},
            {27, SELLER "ram:Name"},
            {28, SELLER "ram:SpecifiedLegalOrganization/ram:TradingBusinessName"},
            {29, SELLER "ram:ID"},
            {29, SELLER "ram:GlobalID"},
            {30, SELLER "ram:SpecifiedLegalOrganization/ram:ID"},
            {31, SELLER "ram:SpecifiedTaxRegistration/ram:ID[@schemeID=VA]"},
            {32, SELLER "ram:SpecifiedTaxRegistration/ram:ID[@schemeID=FC]"},
            {33, SELLER "ram:Description"},
            {34, SELLER "ram:URIUniversalCommunication/ram:URIID"},
            {41, SELLER "ram:DefinedTradeContact/ram:PersonName"},
            {41, SELLER "ram:DefinedTradeContact/ram:DepartmentName"},
            {42, SELLER "ram:DefinedTradeContact/ram:TelephoneUniversalCommunication/"
                        "ram:CompleteNumber"},
            {43, SELLER "ram:DefinedTradeContact/ram:EmailURIUniversalCommunication/ram:URIID"},
            {44, BUYER "ram:Name"},
            {45, BUYER "ram:SpecifiedLegalOrganization/ram:TradingBusinessName"},
            {46, BUYER "ram:ID"},
            {46, BUYER "ram:GlobalID"},
            {47, BUYER "ram:SpecifiedLegalOrganization/ram:ID"},
            {48, BUYER "ram:SpecifiedTaxRegistration/ram:ID[@schemeID=VA]"},
            {49, BUYER "ram:URIUniversalCommunication/ram:URIID"},
            {56, BUYER "ram:DefinedTradeContact/ram:PersonName"},
            {56, BUYER "ram:DefinedTradeContact/ram:DepartmentName"},
            {57, BUYER "ram:DefinedTradeContact/ram:TelephoneUniversalCommunication/"
                       "ram:CompleteNumber"},
            {58, BUYER "ram:DefinedTradeContact/ram:EmailURIUniversalCommunication/ram:URIID"},
            {62, AGREEMENT "ram:SellerTaxRepresentativeTradeParty/ram:Name"},
            {63, AGREEMENT "ram:SellerTaxRepresentativeTradeParty/ram:SpecifiedTaxRegistration/"
                           "ram:ID[@schemeID=VA]"},
            {70, DELIVERY "ram:ShipToTradeParty/ram:Name"},
            {71, DELIVERY "ram:ShipToTradeParty/ram:ID"},
            {71, DELIVERY "ram:ShipToTradeParty/ram:GlobalID"},
            {72, DELIVERY "ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime" DATE},
            {73, SETTLEMENT "ram:BillingSpecifiedPeriod/ram:StartDateTime" DATE},
            {74, SETTLEMENT "ram:BillingSpecifiedPeriod/ram:EndDateTime" DATE},
            {81, MEANS "ram:TypeCode"},
            {82, MEANS "ram:Information"},
            {83, SETTLEMENT "ram:PaymentReference"},
            {84, MEANS "ram:PayeePartyCreditorFinancialAccount/ram:IBANID"},
            {84, MEANS "ram:PayeePartyCreditorFinancialAccount/ram:ProprietaryID"},
            {85, MEANS "ram:PayeePartyCreditorFinancialAccount/ram:AccountName"},
            {86, MEANS "ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID"},
            {89, TERMS "ram:DirectDebitMandateID"},
            {90, SETTLEMENT "ram:CreditorReferenceID"},
            {91, MEANS "ram:PayerPartyDebtorFinancialAccount/ram:IBANID"},
            {106, SUMS "ram:LineTotalAmount"},
            {107, SUMS "ram:AllowanceTotalAmount"},
            {108, SUMS "ram:ChargeTotalAmount"},
            {109, SUMS "ram:TaxBasisTotalAmount"},
            {110, SUMS "ram:TaxTotalAmount[@currencyID=$BT-5]"},
            {110, SUMS "ram:TaxTotalAmount"},
            {111, SUMS "ram:TaxTotalAmount[@currencyID=$BT-6]"},
            {112, SUMS "ram:GrandTotalAmount"},
            {113, SUMS "ram:TotalPrepaidAmount"},
            {114, SUMS "ram:RoundingAmount"},
            {115, SUMS "ram:DuePayableAmount"},
        },
        {22},
        {SELLER "ram:PostalTradeAddress", address(35, 36, 162, 37, 38, 39, 40)},
        {BUYER "ram:PostalTradeAddress", address(50, 51, 163, 52, 53, 54, 55)},
        {DELIVERY "ram:ShipToTradeParty/ram:PostalTradeAddress",
         address(75, 76, 165, 77, 78, 79, 80)},
        {"rsm:SupplyChainTradeTransaction/ram:IncludedSupplyChainTradeLineItem",
         {
             {126, "ram:AssociatedDocumentLineDocument/ram:LineID"},
             {127, "ram:AssociatedDocumentLineDocument/ram:IncludedNote/ram:Content"},
             {128,
              "ram:SpecifiedLineTradeSettlement/ram:AdditionalReferencedDocument"
              "[ram:TypeCode=130]/ram:IssuerAssignedID"},
             {129, "ram:SpecifiedLineTradeDelivery/ram:BilledQuantity"},
             {130, "ram:SpecifiedLineTradeDelivery/ram:BilledQuantity/@unitCode"},
             {131,
              "ram:SpecifiedLineTradeSettlement/"
              "ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"},
             {132,
              "ram:SpecifiedLineTradeAgreement/ram:BuyerOrderReferencedDocument/"
              "ram:LineID"},
             {133,
              "ram:SpecifiedLineTradeSettlement/"
              "ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID"},
             {134,
              "ram:SpecifiedLineTradeSettlement/ram:BillingSpecifiedPeriod/"
              "ram:StartDateTime" DATE},
             {135,
              "ram:SpecifiedLineTradeSettlement/ram:BillingSpecifiedPeriod/"
              "ram:EndDateTime" DATE},
             {136, LINE_ALLOWANCE "ram:ActualAmount"},
             {137, LINE_ALLOWANCE "ram:BasisAmount"},
             {138, LINE_ALLOWANCE "ram:CalculationPercent"},
             {139, LINE_ALLOWANCE "ram:Reason"},
             {140, LINE_ALLOWANCE "ram:ReasonCode"},
             {141, LINE_CHARGE "ram:ActualAmount"},
             {142, LINE_CHARGE "ram:BasisAmount"},
             {143, LINE_CHARGE "ram:CalculationPercent"},
             {144, LINE_CHARGE "ram:Reason"},
             {145, LINE_CHARGE "ram:ReasonCode"},
             {146,
              "ram:SpecifiedLineTradeAgreement/ram:NetPriceProductTradePrice/"
              "ram:ChargeAmount"},
             {147,
              "ram:SpecifiedLineTradeAgreement/ram:GrossPriceProductTradePrice/"
              "ram:AppliedTradeAllowanceCharge/ram:ActualAmount"},
             {148,
              "ram:SpecifiedLineTradeAgreement/ram:GrossPriceProductTradePrice/"
              "ram:ChargeAmount"},
             {149,
              "ram:SpecifiedLineTradeAgreement/ram:NetPriceProductTradePrice/"
              "ram:BasisQuantity"},
             {150,
              "ram:SpecifiedLineTradeAgreement/ram:NetPriceProductTradePrice/"
              "ram:BasisQuantity/@unitCode"},
             {151, "ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"},
             {152,
              "ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/"
              "ram:RateApplicablePercent"},
             {153, "ram:SpecifiedTradeProduct/ram:Name"},
             {154, "ram:SpecifiedTradeProduct/ram:Description"},
             {155, "ram:SpecifiedTradeProduct/ram:SellerAssignedID"},
             {156, "ram:SpecifiedTradeProduct/ram:BuyerAssignedID"},
             {157, "ram:SpecifiedTradeProduct/ram:GlobalID"},
             {159, "ram:SpecifiedTradeProduct/ram:OriginTradeCountry/ram:ID"},
         },
         {136, 137, 138, 139, 140, 141, 142, 143, 144, 145}},
        {SETTLEMENT "ram:ApplicableTradeTax",
         {
             {116, "ram:BasisAmount"},
             {117, "ram:CalculatedAmount"},
             {118, "ram:CategoryCode"},
             {119, "ram:RateApplicablePercent"},
             {120, "ram:ExemptionReason"},
             {121, "ram:ExemptionReasonCode"},
         }},
        {SETTLEMENT "ram:SpecifiedTradeAllowanceCharge[ram:ChargeIndicator/udt:Indicator=false]",
         allowance_charge(92)},
        {SETTLEMENT "ram:SpecifiedTradeAllowanceCharge[ram:ChargeIndicator/udt:Indicator=true]",
         allowance_charge(99)},
    };
    // The table has static storage, so callers may keep the reference or pointers into it beyond
    // this call.
    return paths;
}

}  // namespace tarvello::parser
