// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/xml_schema.h"

#include <QFile>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tarvello::io {

namespace {

// Validates XML documents against schemas compiled from Qt resources. schema_faults() gets its
// schema from compiled(), which calls compile() at the first use of a URL and shares the result
// from then on. While compiling, libxml2 reads the schema through the resource callbacks, and
// load_schema_file() turns away URLs without this prefix. Compiling and validating both report
// through collect_fault(), which fills a Collected.
constexpr const char *kResourcePrefix = "qrc:/quittora/";

struct ResourceReader {
    QByteArray data;
    qsizetype position = 0;
};

int matches_resource(const char *url) {
    return url && std::strncmp(url, kResourcePrefix, std::strlen(kResourcePrefix)) == 0;
}

// Turns "qrc:/quittora/a/main.xsd" into ":/quittora/a/main.xsd", the form QFile knows; `url` must
// begin with "qrc:/".
QString resource_path(const char *url) {
    return QStringLiteral(":/") + QString::fromUtf8(url + std::strlen("qrc:/"));
}

// The reader belongs to libxml2 from here until it calls close_resource().
void *open_resource(const char *url) {
    QFile file(resource_path(url));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    return new ResourceReader{file.readAll()};
}

// Returns 0 once all is read, which libxml2 takes for the end: 10000 bytes asked for in pieces of
// 4000 come as 4000, 4000, 2000 and 0.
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

// While a schema compiles, its imports come from the built-in resources only,
// whatever loader the readers of untrusted files have set.
xmlParserInputPtr load_schema_file(const char *url, const char *id, xmlParserCtxtPtr context) {
    // The "no net" loader still goes through the registered input callbacks, so it reaches
    // open_resource().
    return matches_resource(url) ? xmlNoNetExternalEntityLoader(url, id, context) : nullptr;
}

struct Collected {
    SchemaFaults faults;
    int kept = 0;
};

void collect_fault(void *user_data, xmlErrorPtr error) {
    auto *collected = static_cast<Collected *>(user_data);
    if (!error || error->level < XML_ERR_ERROR) {
        return;
    }
    // Counts on past the limit: with `kept` 3 and five errors, `first` holds three and `count` is
    // 5. Warnings were left out above.
    if (++collected->faults.count <= collected->kept) {
        // The text is copied because libxml2 owns the error; `node` still points into the tree and
        // is good only while that lives.
        collected->faults.first.append(
            {error->line, error->code, static_cast<const xmlNode *>(error->node),
             QString::fromUtf8(error->message ? error->message : "").trimmed()});
    }
}

xmlSchema *compile(const char *url) {
    // The callback table belongs to the whole process, so the entry is made once.
    static const bool registered = [] {
        xmlInitParser();
        xmlRegisterInputCallbacks(matches_resource, open_resource, read_resource, close_resource);
        return true;
    }();
    (void)registered;
    // The loader is global to the process, so it is put back before the throw below can leave the
    // function.
    const xmlExternalEntityLoader outer = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(load_schema_file);
    xmlSchemaParserCtxt *parser = xmlSchemaNewParserCtxt(url);
    Collected collected{{}, 3};
    xmlSchemaSetParserStructuredErrors(parser, collect_fault, &collected);
    xmlSchema *schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    xmlSetExternalEntityLoader(outer);
    if (!schema) {
        QStringList lines;
        for (const SchemaFault &fault : collected.faults.first) {
            lines << QStringLiteral("Zeile %1: %2").arg(fault.line).arg(fault.message);
        }
        throw std::runtime_error(lines.join(QLatin1Char('\n')).toStdString());
    }
    return schema;
}

// Compiled at first use, kept for the life of the process.
xmlSchema *compiled(const char *url) {
    static std::mutex guard;
    static std::map<std::string, xmlSchema *> schemas;
    // Held while compiling too, so two threads do not compile the same schema at once.
    const std::lock_guard<std::mutex> lock(guard);
    // If compile() throws, the entry stays null and the next call tries again.
    xmlSchema *&schema = schemas[url];
    if (!schema) {
        schema = compile(url);
    }
    return schema;
}

}  // namespace

bool schema_built_in(const char *url) { return QFile::exists(resource_path(url)); }

SchemaFaults schema_faults(const char *url, xmlDoc *document, int kept) {
    xmlSchema *schema = compiled(url);
    xmlSchemaValidCtxt *validator = xmlSchemaNewValidCtxt(schema);
    Collected collected{{}, kept};
    xmlSchemaSetValidStructuredErrors(validator, collect_fault, &collected);
    // libxml2 gives a positive code for an invalid document and -1 for an internal error, so
    // `result` can tell of a failure that is no schema fault.
    collected.faults.result = xmlSchemaValidateDoc(validator, document);
    xmlSchemaFreeValidCtxt(validator);
    return collected.faults;
}

}  // namespace tarvello::io
