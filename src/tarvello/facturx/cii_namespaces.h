// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvello::facturx {

// The namespaces of a Cross Industry Invoice document.
inline constexpr const char *RSM_NS =
    "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
inline constexpr const char *RAM_NS =
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
inline constexpr const char *QDT_NS = "urn:un:unece:uncefact:data:standard:QualifiedDataType:100";
inline constexpr const char *UDT_NS = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";
inline constexpr const char *XSI_NS = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace tarvello::facturx
