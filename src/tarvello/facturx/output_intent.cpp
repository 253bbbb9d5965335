// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/output_intent.h"

#include "tarvello/facturx/srgb_profile.h"

namespace tarvello::facturx {

QPDFObjectHandle pdfa_output_intent(QPDF &pdf) {
    QPDFObjectHandle intents = pdf.getRoot().getKey("/OutputIntents");
    if (intents.isArray()) {
        for (QPDFObjectHandle intent : intents.aitems()) {
            if (intent.isDictionary() && intent.getKey("/S").isNameAndEquals("/GTS_PDFA1")) {
                return intent;
            }
        }
    }
    return QPDFObjectHandle();
}

int output_intent_components(QPDFObjectHandle intent) {
    if (!intent.isInitialized() || !intent.isDictionary()) {
        return 0;
    }
    QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
    if (!profile.isStream()) {
        return 0;
    }
    QPDFObjectHandle components = profile.getDict().getKey("/N");
    if (!components.isInteger()) {
        return 0;
    }
    const long long n = components.getIntValue();
    return n == 1 || n == 3 || n == 4 ? int(n) : 0;
}

void ensure_output_intent(QPDF &pdf) {
    if (pdfa_output_intent(pdf).isInitialized()) {
        return;
    }
    const QByteArray icc = srgb_profile();
    QPDFObjectHandle profile = QPDFObjectHandle::newStream(&pdf, icc.toStdString());
    profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFA1"));
    intent.replaceKey("/OutputConditionIdentifier",
                      QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    intent.replaceKey("/RegistryName", QPDFObjectHandle::newString("http://www.color.org"));
    intent.replaceKey("/DestOutputProfile", profile);
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle intents = root.getKey("/OutputIntents");
    if (!intents.isArray()) {
        intents = QPDFObjectHandle::newArray();
    }
    intents.appendItem(pdf.makeIndirectObject(intent));
    root.replaceKey("/OutputIntents", intents);
}

}  // namespace tarvello::facturx
