// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/record_json.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvello {
namespace {

Record record(std::vector<std::pair<QString, QString>> entries) {
    return Record{std::move(entries)};
}

TEST(RecordJson, WritesOneLineInRecordOrderWithUmlautsAsThemselves) {
    const RecordList records{
        record({{"name", "Müller & Söhne\n\"Einkauf\""}, {"address", "Straße 1\\2"}, {"tax", ""}}),
        record({}),
        record({{"price", "1.234,50"}, {"extra", "Tab\there € – ✓"}}),
    };
    const QString expected = QString::fromUtf8(
        "[{\"name\": \"Müller & Söhne\\n\\\"Einkauf\\\"\", \"address\": \"Straße 1\\\\2\", "
        "\"tax\": \"\"}, {}, {\"price\": \"1.234,50\", \"extra\": \"Tab\\there € – ✓\"}]");
    EXPECT_EQ(records_to_json(records), expected);
    EXPECT_EQ(records_to_json({}), QStringLiteral("[]"));
    EXPECT_EQ(records_from_json(expected), records);
}

TEST(RecordJson, ReadsKeysInTheirStoredOrder) {
    const RecordList read = records_from_json(
        QString::fromUtf8("[{\"zeta\": \"1\", \"alpha\": \"ä\", \"mid\": \"3\"}]"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], record({{"zeta", "1"}, {"alpha", "ä"}, {"mid", "3"}}));
    EXPECT_EQ(read[0].value("missing"), QString());
    EXPECT_FALSE(read[0].contains("missing"));
}

TEST(RecordJson, DamagedOrNonArrayTextReadsAsEmpty) {
    for (const char *text : {"", "   ", "[{\"name\": ", "{\"name\": \"x\"}", "42", "null", "\"[]\"",
                             "[{\"name\": \"x\"}] trailing", "\xff\xfe"}) {
        EXPECT_TRUE(records_from_json(QString::fromUtf8(text)).empty()) << text;
    }
}

TEST(RecordJson, ForeignElementsAndValuesAreTolerated) {
    // Lists this program never writes: elements that are not objects are left
    // out, numbers and truth values keep their JSON text.
    const RecordList read = records_from_json(QStringLiteral(
        "[1, \"text\", {\"name\": \"A\", \"price\": 12.5, \"vip\": true, \"note\": null}, []]"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], record({{"name", "A"}, {"price", "12.5"}, {"vip", "true"}, {"note", ""}}));

    // Nested values read as empty and the keys after them still count; objects
    // inside an element that is not one are no records; a repeated key keeps
    // its first place and its last value.
    const RecordList nested = records_from_json(QStringLiteral(
        "[[{\"name\": \"innen\"}], {\"name\": \"B\", \"x\": {\"name\": [1, {\"y\": 2}]}, "
        "\"unit\": \"kg\", \"name\": \"C\"}, {\"n\": -3}]"));
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0], record({{"name", "C"}, {"x", ""}, {"unit", "kg"}}));
    EXPECT_EQ(nested[1], record({{"n", "-3"}}));

    // A value nested too deep to be written out again must not take the program down.
    const std::string depth(100000, '[');
    const RecordList deep = records_from_json(QString::fromStdString(
        "[{\"name\": \"B\", \"x\": " + depth + std::string(depth.size(), ']') + "}]"));
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep[0].value("name"), QStringLiteral("B"));
}

TEST(RecordJson, TellsWhetherTheWholeListWasRead) {
    const struct {
        const char *text;
        bool complete;
    } cases[] = {
        {"", true},
        {"  ", true},
        {"[]", true},
        {"[{\"name\": \"A\", \"price\": 12.5, \"vip\": true}, {}]", true},
        {"[{\"name\": \"A\"}", false},
        {"{\"name\": \"A\"}", false},
        {"kaputt", false},
        {"[{\"name\": \"A\"}, 42]", false},
        {"[{\"name\": \"A\"}, [{\"name\": \"B\"}]]", false},
        {"[{\"name\": null}]", false},
        {"[{\"name\": \"A\", \"x\": {\"y\": 1}}]", false},
        {"[{\"name\": \"A\", \"x\": []}]", false},
        {"[{\"name\": \"A\", \"name\": \"B\"}]", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(read_records(QString::fromUtf8(c.text)).complete, c.complete) << c.text;
    }
    EXPECT_EQ(read_records(QStringLiteral("[1, {\"name\": \"A\"}]")).records,
              RecordList{record({{"name", "A"}})});
}

TEST(RecordJson, LocatesAShownRecordInTheListAsStoredNow) {
    const Record a = record({{"name", "A"}}), b = record({{"name", "B"}}),
                 c = record({{"name", "C"}});
    const struct {
        RecordList shown;
        std::size_t row;
        RecordList stored;
        std::optional<std::size_t> at;
    } cases[] = {
        {{a, b, c}, 1, {a, b, c}, 1},          // unchanged
        {{a, b, c}, 2, {b, c}, 1},             // moved up by a removal before it
        {{a, b}, 1, {c, a, b}, 2},             // moved down by an insertion before it
        {{a, b, c}, 1, {a, c}, std::nullopt},  // removed
        {{a, a, b}, 1, {c, a, a, b}, 2},       // the second of two equal records stays the second
        {{a, a}, 1, {a}, std::nullopt},        // one of two equal records is gone: which is unclear
    };
    for (const auto &c : cases) {
        EXPECT_EQ(locate_record(c.shown, c.row, c.stored), c.at) << c.row;
    }
}

}  // namespace
}  // namespace tarvello
