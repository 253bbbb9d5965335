// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_maps.h"
#include "outside_tools.h"
#include "pdfa_check.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/pdf_embed.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::facturx {
namespace {

class Pdfa : public ::testing::Test {
protected:
    QString path(const QString &name) const { return work_.filePath(name); }
    QTemporaryDir work_;
    const QByteArray xml_ = generate_xml(testing::invoice_map({}));
};

TEST_F(Pdfa, PaintedPagesBecomeAPdfA3File) {
    testing::write_plain_pdf(path(QStringLiteral("painted.pdf")), 2, QStringLiteral("Rechnung"));
    embed_in_pdf(path(QStringLiteral("painted.pdf")), xml_, path(QStringLiteral("out.pdf")));
    EXPECT_EQ(testing::pdfa3_findings(path(QStringLiteral("out.pdf"))), QStringList());
    QFile::copy(path(QStringLiteral("out.pdf")), QStringLiteral("/tmp/pdfa-scratch/painted.pdf"));
}

}  // namespace
}  // namespace tarvello::facturx
