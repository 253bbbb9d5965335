// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvello::facturx {

// Identifiers of the Factur-X EN 16931 profile ("COMFORT" in ZUGFeRD terms).
struct Profile {
    const char *guideline_id;     // the CII ExchangedDocumentContext guideline
    const char *xmp_conformance;  // fx:ConformanceLevel in the PDF's XMP
    const char *attachment_name;  // name of the embedded XML file
};

const Profile &en16931_profile();

}  // namespace tarvello::facturx
