// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checking a parsed XML document against an XML schema that is built into the
// program as resources under "qrc:/quittora/". The schema's own imports are
// read from beside it and from nowhere else.

#include <QList>
#include <QString>

#include <libxml/tree.h>

namespace tarvello::io {

// One fault libxml2 reports against the schema.
struct SchemaFault {
    int line = 0;
    int code = 0;                   // libxml2's error code
    const xmlNode *node = nullptr;  // the element or attribute at fault, where known
    QString message;                // libxml2's own text, trimmed
};

struct SchemaFaults {
    QList<SchemaFault> first;  // the first faults, at most as many as asked for
    int count = 0;             // all faults
    int result = 0;            // 0 for a valid document, else libxml2's result
};

// Whether the schema resource `url` ("qrc:/quittora/…/main.xsd") is built in.
bool schema_built_in(const char *url);

// The faults of `document` against the schema at `url`, keeping the first
// `kept`. The schema is compiled at its first use and kept for the life of
// the process. Throws std::runtime_error with libxml2's faults when the
// schema itself cannot be compiled.
SchemaFaults schema_faults(const char *url, xmlDoc *document, int kept);

}  // namespace tarvello::io
