// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/profile.h"

namespace tarvello::facturx {

const Profile &en16931_profile() {
    static const Profile profile{"urn:cen.eu:en16931:2017", "EN 16931", "factur-x.xml"};
    return profile;
}

}  // namespace tarvello::facturx
