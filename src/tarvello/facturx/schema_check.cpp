// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/schema_check.h"

#include "tarvello/facturx/xml_document.h"

#include <QFile>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tarvello::facturx {

namespace {

// The schema files are resources; libxml2 reaches them, and the files they
// import, through an input handler for this prefix.
constexpr const char *SCHEMA_URL_PREFIX = "qrc:/quittora/facturx-xsd/";
constexpr const char *MAIN_SCHEMA = "Factur-X_1.07.3_EN16931.xsd";
constexpr int REPORTED_FAULTS = 3;

struct ResourceReader {
    QByteArray data;
    qsizetype position = 0;
};

int matches_resource(const char *url) {
    return url && std::strncmp(url, SCHEMA_URL_PREFIX, std::strlen(SCHEMA_URL_PREFIX)) == 0;
}

void *open_resource(const char *url) {
    QFile file(QStringLiteral(":/") + QString::fromUtf8(url + std::strlen("qrc:/")));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    return new ResourceReader{file.readAll()};
}

int read_resource(void *context, char *buffer, int length) {
    auto *reader = static_cast<ResourceReader *>(context);
    const qsizetype count = std::min<qsizetype>(length, reader->data.size() - reader->position);
    std::memcpy(buffer, reader->data.constData() + reader->position, size_t(count));
    reader->position += count;
    return int(count);
}

int close_resource(void *context) {
    delete static_cast<ResourceReader *>(context);
    return 0;
}

// The faults libxml2 reports, with their lines, the first few only.
struct FaultList {
    QStringList faults;
    int count = 0;
};

void collect_fault(void *user_data, xmlErrorPtr error) {
    auto *list = static_cast<FaultList *>(user_data);
    if (!error || error->level < XML_ERR_ERROR) {
        return;
    }
    if (++list->count <= REPORTED_FAULTS) {
        list->faults << QStringLiteral("Zeile %1: %2")
                            .arg(error->line)
                            .arg(QString::fromUtf8(error->message ? error->message : "").trimmed());
    }
}

QString fault_text(const FaultList &list) {
    QString text = list.faults.join(QLatin1Char('\n'));
    if (list.count > REPORTED_FAULTS) {
        text += QStringLiteral("\n… und %1 weitere Fehler").arg(list.count - REPORTED_FAULTS);
    }
    return text;
}

struct Schema {
    xmlSchema *schema = nullptr;
};

Schema load_schema() {
    xmlInitParser();
    xmlRegisterInputCallbacks(matches_resource, open_resource, read_resource, close_resource);
    const std::string url = std::string(SCHEMA_URL_PREFIX) + MAIN_SCHEMA;
    xmlSchemaParserCtxt *parser = xmlSchemaNewParserCtxt(url.c_str());
    FaultList faults;
    xmlSchemaSetParserStructuredErrors(parser, collect_fault, &faults);
    xmlSchema *schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) {
        throw std::runtime_error(
            QStringLiteral("Das Factur-X-Schema konnte nicht geladen werden.\n%1")
                .arg(fault_text(faults))
                .toStdString());
    }
    return Schema{schema};
}

// Read at the first check and kept for the life of the process.
xmlSchema *schema() {
    static const Schema loaded = load_schema();
    return loaded.schema;
}

}  // namespace

bool schema_available() {
    return QFile::exists(QStringLiteral(":/quittora/facturx-xsd/") +
                         QString::fromLatin1(MAIN_SCHEMA));
}

void check_schema(const QByteArray &xml) {
    xmlSchema *compiled = schema();
    XmlDoc doc = parse_xml(xml);
    xmlSchemaValidCtxt *validator = xmlSchemaNewValidCtxt(compiled);
    FaultList faults;
    xmlSchemaSetValidStructuredErrors(validator, collect_fault, &faults);
    const int result = xmlSchemaValidateDoc(validator, doc.get());
    xmlSchemaFreeValidCtxt(validator);
    if (result != 0) {
        if (faults.faults.isEmpty()) {
            faults.faults
                << QStringLiteral("Die Prüfung wurde abgebrochen (Fehler %1).").arg(result);
        }
        throw std::runtime_error(
            QStringLiteral("Die CII-XML entspricht nicht dem Factur-X-Schema (EN 16931):\n%1")
                .arg(fault_text(faults))
                .toStdString());
    }
}

}  // namespace tarvello::facturx
