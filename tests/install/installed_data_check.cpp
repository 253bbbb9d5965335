// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Run from an installed prefix's program folder: exits 0 when the About dialog
// of a window made there shows the shipped QR image; names the file reader
// and the PDF/A helper that the import and the export would start.
#include "tarvello/app/mainwindow.h"
#include "tarvello/parser/worker_read.h"
#include "tarvello/store/shipped_data.h"
#include "tarvello/zugferd_export/pdfa_conversion.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    tarvello::MainWindow window;
    out << "data folder: " << window.assets_directory << '\n';
    const auto resolved = [](const QByteArray &program) {
        return QFileInfo(QFile::decodeName(program)).canonicalFilePath();
    };
    out << "reader: " << resolved(tarvello::parser::reader_program()) << '\n';
    out << "PDF/A helper: " << resolved(tarvello::zugferd_export::pdfa_helper_program()) << '\n';
    const auto about = window._build_about_dialog();
    const auto *qr = about->findChild<QLabel *>(QStringLiteral("donationQr"));
    if (!qr || qr->pixmap().isNull()) {
        out << "the About dialog shows no QR image\n";
        return 1;
    }
    out << "QR image " << qr->pixmap().width() << "x" << qr->pixmap().height() << '\n';
    return 0;
}
