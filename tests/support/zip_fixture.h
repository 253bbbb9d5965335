// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>
#include <list>
#include <vector>

namespace tarvello::testing {

// One entry of a zip made by a test, possibly a hostile one.
struct ZipItem {
    QString name;
    QByteArray bytes;
    bool is_link = false;
    bool stored = false;  // kept uncompressed, so that its bytes can be found and damaged
    bool encrypted = false;
};

inline void make_zip(const QString &path, const std::vector<ZipItem> &items) {
    int code = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    std::list<QByteArray> kept;
    for (const ZipItem &item : items) {
        const QByteArray &bytes = kept.emplace_back(item.bytes);
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, item.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << item.name.toStdString();
        if (item.stored) {
            zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        }
        if (item.encrypted) {
            ASSERT_EQ(zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "geheim"), 0);
        }
        if (item.is_link) {
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// A manifest and settings that pass every check.
inline std::vector<ZipItem> valid_backup(std::vector<ZipItem> more = {}) {
    std::vector<ZipItem> items = {
        {"backup_manifest.json", R"({"product": "Quittora", "backup_version": 1})"},
        {"settings.json", R"({"company/company_name": "Gesicherte GmbH"})"},
    };
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

}  // namespace tarvello::testing
