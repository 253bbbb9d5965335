// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdfa_rules.h"

#include "tarvello/facturx/output_intent.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <memory>
#include <new>
#include <set>
#include <string>
#include <unordered_set>

namespace tarvello::facturx {

namespace {

// Collects German texts for what in a PDF's objects, catalog, annotations and page contents
// conflicts with PDF/A-3. pdfa_page_findings creates one Findings and hands it by reference to
// each check; a check adds its text and the run goes on, so one call can report several problems.
// Objects are taken one by one from qpdf's list without following references, while annotations
// and page contents are reached through the pages, where their role is known. Decoding is optional
// and bounded, and going over the bound ends the run with std::bad_alloc instead of a finding.
QString name_of(QPDFObjectHandle value) {
    // mid(1) drops the leading slash, so "/Image" becomes "Image". Anything but a name, a missing
    // key included, gives an empty string, which then matches no type it is compared with.
    return value.isName() ? QString::fromStdString(value.getName()).mid(1) : QString();
}

QString quoted(const QString &text) { return QStringLiteral("„%1“").arg(text); }

// Actions that PDF/A does not allow anywhere.
const std::set<std::string> FORBIDDEN_ACTIONS = {
    "/Launch",      "/Sound",     "/Movie", "/ResetForm",  "/ImportData", "/Hide",
    "/SetOCGState", "/Rendition", "/Trans", "/GoTo3DView", "/JavaScript"};
// These sets keep the leading slash because they are compared with getName() directly and not with
// the result of name_of.
const std::set<std::string> NAMED_ACTIONS = {"/NextPage", "/PrevPage", "/FirstPage", "/LastPage"};
const std::set<std::string> BLEND_MODES = {
    "/Normal",    "/Compatible", "/Multiply",   "/Screen",    "/Overlay",   "/Darken",
    "/Lighten",   "/ColorDodge", "/ColorBurn",  "/HardLight", "/SoftLight", "/Difference",
    "/Exclusion", "/Hue",        "/Saturation", "/Color",     "/Luminosity"};
// Shared by the /RI entry of graphics states and the ri operator in page contents.
const std::set<std::string> RENDERING_INTENTS = {"/RelativeColorimetric", "/AbsoluteColorimetric",
                                                 "/Perceptual", "/Saturation"};
// An allow list: a subtype that is not here, such as /Movie, /Sound or /Screen, is reported.
const std::set<std::string> ANNOTATION_TYPES = {
    "/Text",        "/Link",     "/FreeText",  "/Line",      "/Square",         "/Circle",
    "/Polygon",     "/PolyLine", "/Highlight", "/Underline", "/Squiggly",       "/StrikeOut",
    "/Stamp",       "/Caret",    "/Ink",       "/Popup",     "/FileAttachment", "/Widget",
    "/PrinterMark", "/TrapNet",  "/Watermark", "/Redact"};
// The operators of ISO 32000-1; PDF/A allows no others, not even between BX and EX.
const std::unordered_set<std::string> OPERATORS = {
    "b",  "B",  "b*", "B*", "BDC", "BI",  "BMC", "BT", "BX", "c",  "cm", "CS", "cs", "d",  "d0",
    "d1", "Do", "DP", "EI", "EMC", "ET",  "EX",  "f",  "F",  "f*", "G",  "g",  "gs", "h",  "i",
    "ID", "j",  "J",  "K",  "k",   "l",   "m",   "M",  "MP", "n",  "q",  "Q",  "re", "RG", "rg",
    "ri", "s",  "S",  "SC", "sc",  "SCN", "scn", "sh", "T*", "Tc", "Td", "TD", "Tf", "Tj", "TJ",
    "TL", "Tm", "Tr", "Ts", "Tw",  "Tz",  "v",   "w",  "W",  "W*", "y",  "'",  "\""};

class Findings {
public:
    // `components` is the number of colour components of the output profile: 3 admits device RGB,
    // 4 admits device CMYK, and any other number, 0 for an unusable profile included, admits
    // neither.
    explicit Findings(int components) : components_(components) {}

    void add(const QString &text) {
        // The same fault often occurs in many objects. Each text is kept once, at the place where
        // it was first found.
        if (!list_.contains(text)) {
            list_.append(text);
        }
    }

    // A device colour space is allowed only where the output intent has as many components.
    void device_colour(const std::string &space) {
        // Besides the full names come the short ones that inline images use. With 3 components
        // /DeviceCMYK is reported and /DeviceRGB is not; /DeviceGray matches neither branch and is
        // never reported here.
        if ((space == "/DeviceRGB" || space == "/RGB") && components_ != 3) {
            add(
                QStringLiteral("sie verwendet RGB-Gerätefarben, die ihr Ausgabeprofil nicht "
                               "erlaubt"));
        } else if ((space == "/DeviceCMYK" || space == "/CMYK") && components_ != 4) {
            add(
                QStringLiteral("sie verwendet CMYK-Gerätefarben, die ihr Ausgabeprofil nicht "
                               "erlaubt"));
        }
    }

    QStringList list() const { return list_; }

private:
    int components_;
    QStringList list_;
};

// /Filter may be one name or an array of names for a chain of filters, so an array is searched
// item by item. A missing /Filter arrives as null and gives false.
bool has_filter(QPDFObjectHandle filter, const char *wanted, const char *abbreviation) {
    if (filter.isArray()) {
        for (QPDFObjectHandle item : filter.aitems()) {
            if (has_filter(item, wanted, abbreviation)) {
                return true;
            }
        }
        return false;
    }
    return filter.isName() && (filter.getName() == wanted || filter.getName() == abbreviation);
}

void check_stream_dictionary(QPDFObjectHandle dict, Findings &findings) {
    if (has_filter(dict.getKey("/Filter"), "/LZWDecode", "/LZW")) {
        findings.add(QStringLiteral("sie enthält LZW-komprimierte Daten"));
    }
    // /Crypt has no short form, so the same name is passed twice.
    if (has_filter(dict.getKey("/Filter"), "/Crypt", "/Crypt")) {
        findings.add(QStringLiteral("sie enthält verschlüsselte Daten"));
    }
    // In a stream dictionary /F refers to an external file, while in an annotation the same key
    // holds the flags. This test must therefore stay in the function that is called for stream
    // dictionaries only.
    if (dict.hasKey("/F") || dict.hasKey("/FFilter") || dict.hasKey("/FDecodeParms")) {
        findings.add(QStringLiteral("sie verweist auf Daten außerhalb der Datei"));
    }
    const QString subtype = name_of(dict.getKey("/Subtype"));
    if (subtype == QStringLiteral("Image")) {
        QPDFObjectHandle interpolate = dict.getKey("/Interpolate");
        if (interpolate.isBool() && interpolate.getBoolValue()) {
            findings.add(QStringLiteral("sie lässt Bilder weichzeichnen (Interpolate)"));
        }
        if (dict.hasKey("/Alternates") || dict.hasKey("/OPI")) {
            findings.add(QStringLiteral("sie enthält Bilder mit Ersatzbildern oder OPI-Verweisen"));
        }
    }
    // /OPI counts here only for forms, as images with it have been reported above under their own
    // text.
    if (subtype == QStringLiteral("PS") || dict.getKey("/Subtype2").isNameAndEquals("/PS") ||
        dict.hasKey("/PS") || (subtype == QStringLiteral("Form") && dict.hasKey("/OPI"))) {
        findings.add(QStringLiteral("sie enthält PostScript- oder OPI-Objekte"));
    }
}

// The three keys hold Type 1, TrueType and compact or OpenType font programs. Only a stream
// counts, so a key with another value does not make the font embedded.
bool embedded(QPDFObjectHandle font) {
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    return descriptor.isDictionary() && (descriptor.getKey("/FontFile").isStream() ||
                                         descriptor.getKey("/FontFile2").isStream() ||
                                         descriptor.getKey("/FontFile3").isStream());
}

// Called for every dictionary, not just fonts. /Subtype alone decides, and a dictionary without
// one of the font subtypes leaves without a finding.
void check_font(QPDFObjectHandle font, Findings &findings) {
    const QString subtype = name_of(font.getKey("/Subtype"));
    const QString shown = quoted(QString::fromStdString(
        font.getKey("/BaseFont").isName() ? font.getKey("/BaseFont").getName().substr(1)
                                          : std::string("ohne Namen")));
    // Type 3 glyphs are content streams within the PDF, so there is no font program to ask for,
    // only an array of widths.
    if (subtype == QStringLiteral("Type0") || subtype == QStringLiteral("Type3")) {
        if (subtype == QStringLiteral("Type3") && !font.getKey("/Widths").isArray()) {
            findings.add(QStringLiteral("die Schrift %1 hat keine Zeichenbreiten").arg(shown));
        }
        return;  // a composite font's program is in its descendant, which is checked as a font
    }
    if (subtype != QStringLiteral("Type1") && subtype != QStringLiteral("MMType1") &&
        subtype != QStringLiteral("TrueType") && subtype != QStringLiteral("CIDFontType0") &&
        subtype != QStringLiteral("CIDFontType2")) {
        return;
    }
    // Embedding comes first and ends the check, so an unembedded font is not reported a second
    // time for its widths or its glyph mapping.
    if (!embedded(font)) {
        findings.add(QStringLiteral("die Schrift %1 ist nicht eingebettet").arg(shown));
        return;
    }
    if (subtype.startsWith(QStringLiteral("CIDFont"))) {
        // A CIDFontType2 program is addressed by glyph index, so the file has to say how character
        // IDs map to it: by a stream or by the name /Identity. CIDFontType0 needs no such entry.
        if (subtype == QStringLiteral("CIDFontType2") && !font.getKey("/CIDToGIDMap").isStream() &&
            !font.getKey("/CIDToGIDMap").isNameAndEquals("/Identity")) {
            findings.add(QStringLiteral("die Schrift %1 hat keine Zuordnung ihrer Zeichen "
                                        "(CIDToGIDMap)")
                             .arg(shown));
        }
        return;  // without /W every glyph has the default width
    }
    QPDFObjectHandle widths = font.getKey("/Widths");
    QPDFObjectHandle first = font.getKey("/FirstChar");
    QPDFObjectHandle last = font.getKey("/LastChar");
    // The array must hold one width per code from /FirstChar to /LastChar: 32 to 126 needs 126 -
    // 32 + 1 = 95 entries. The type tests stand first so that the integers are read only when both
    // are integers.
    if (!widths.isArray() || !first.isInteger() || !last.isInteger() ||
        widths.getArrayNItems() != int(last.getIntValue() - first.getIntValue() + 1)) {
        findings.add(QStringLiteral("die Schrift %1 hat keine Zeichenbreiten").arg(shown));
    }
}

// Like check_font this sees every dictionary and goes by the keys it finds, so graphics states and
// halftone dictionaries are both covered without asking for their type.
void check_graphics_state(QPDFObjectHandle dict, Findings &findings) {
    if (dict.hasKey("/TR") ||
        (dict.hasKey("/TR2") && !dict.getKey("/TR2").isNameAndEquals("/Default"))) {
        findings.add(QStringLiteral("sie verwendet Transferfunktionen"));
    }
    // Only halftone types 1 and 5 pass. A dictionary without an integer /HalftoneType is not
    // reported for its type.
    if (dict.hasKey("/HTP") || dict.hasKey("/HalftoneName") ||
        (dict.getKey("/HalftoneType").isInteger() &&
         dict.getKey("/HalftoneType").getIntValue() != 1 &&
         dict.getKey("/HalftoneType").getIntValue() != 5)) {
        findings.add(QStringLiteral("sie verwendet Rastereinstellungen, die PDF/A nicht erlaubt"));
    }
    QPDFObjectHandle blend = dict.getKey("/BM");
    auto standard = [](QPDFObjectHandle mode) {
        return mode.isName() && BLEND_MODES.count(mode.getName()) > 0;
    };
    // A missing /BM is fine. An array lists alternatives and starts afresh from true, since
    // standard() is false for an array; then every entry has to be known, so [/Multiply /Foo] is
    // reported.
    bool blend_ok = blend.isNull() || standard(blend);
    if (blend.isArray()) {
        blend_ok = true;
        for (QPDFObjectHandle mode : blend.aitems()) {
            blend_ok = blend_ok && standard(mode);
        }
    }
    if (!blend_ok) {
        findings.add(QStringLiteral("sie verwendet eine Füllmethode, die PDF/A nicht kennt"));
    }
    QPDFObjectHandle intent = dict.getKey("/RI");
    if (intent.isName() && RENDERING_INTENTS.count(intent.getName()) == 0) {
        findings.add(QStringLiteral("sie verwendet eine unbekannte Farbwiedergabe"));
    }
}

// Actions chained through /Next need no loop here, because visit_dictionaries reaches them as
// nested dictionaries or as objects of their own.
void check_action(QPDFObjectHandle dict, Findings &findings) {
    QPDFObjectHandle kind = dict.getKey("/S");
    if (!kind.isName()) {
        return;
    }
    if (FORBIDDEN_ACTIONS.count(kind.getName()) > 0) {
        findings.add(
            QStringLiteral("sie enthält eine Aktion der Art %1").arg(quoted(name_of(kind))));
    }
    // A named action whose /N is missing or not a name is reported as well.
    if (kind.getName() == "/Named" &&
        !(dict.getKey("/N").isName() && NAMED_ACTIONS.count(dict.getKey("/N").getName()) > 0)) {
        findings.add(QStringLiteral("sie enthält eine benannte Aktion, die PDF/A nicht erlaubt"));
    }
}

// Every dictionary of one object, however deeply nested, but not the objects it refers to.
void visit_dictionaries(QPDFObjectHandle object, const std::string &key, Findings &findings) {
    // A stream's dictionary is checked twice on purpose: for the entries that matter only on
    // streams, and then like any other dictionary with all that is nested in it.
    if (object.isStream()) {
        QPDFObjectHandle dict = object.getDict();
        check_stream_dictionary(dict, findings);
        visit_dictionaries(dict, key, findings);
        return;
    }
    if (object.isArray()) {
        for (QPDFObjectHandle item : object.aitems()) {
            // Indirect items are left to the loop in pdfa_page_findings, which visits every object
            // of the file itself. Following them here would repeat work and never end on cycles
            // such as a page and its /Parent.
            if (!item.isIndirect()) {
                visit_dictionaries(item, key, findings);
            }
        }
        return;
    }
    // Every name is tried as a colour space, which finds /DeviceRGB both as a direct entry and
    // within an array such as [/Indexed /DeviceRGB 255 ...]. Arrays pass on the key they stand
    // under, so the exception for /Alternate holds inside them too.
    if (object.isName()) {
        // An ICC profile names the device space it stands in for: that is no use of it.
        if (key != "/Alternate") {
            findings.device_colour(object.getName());
        }
        return;
    }
    if (!object.isDictionary()) {
        return;
    }
    // What kind of dictionary this is remains unknown here, so all three checks run and each one
    // looks for its own keys.
    check_font(object, findings);
    check_graphics_state(object, findings);
    check_action(object, findings);
    // /AA may stand in the catalog, a page, an annotation or a form field; testing every
    // dictionary covers them all.
    if (object.hasKey("/AA")) {
        findings.add(QStringLiteral("sie enthält automatisch ausgelöste Aktionen"));
    }
    // The entry's own name becomes the key for its value, which is how the /Alternate test above
    // learns where a name stands.
    for (auto [entry, value] : object.ditems()) {
        if (!value.isIndirect()) {
            visit_dictionaries(value, entry, findings);
        }
    }
}

// Gets the entries of a page's /Annots. The general dictionary checks have already run on the same
// objects, so only the rules special to annotations are here.
void check_annotation(QPDFObjectHandle annotation, Findings &findings) {
    if (!annotation.isDictionary()) {
        return;
    }
    QPDFObjectHandle subtype = annotation.getKey("/Subtype");
    if (!subtype.isName() || ANNOTATION_TYPES.count(subtype.getName()) == 0) {
        findings.add(QStringLiteral("sie enthält Anmerkungen der Art %1, die PDF/A nicht erlaubt")
                         .arg(quoted(name_of(subtype))));
        return;
    }
    // A popup only shows the text of another annotation, so neither flags nor an appearance are
    // asked of it.
    if (subtype.getName() == "/Popup") {
        return;
    }
    // These are bit values of the flags in /F. PRINT has to be set and the other four clear: 4
    // passes, 6 (PRINT and HIDDEN) fails, and a missing /F counts as 0 and fails for want of
    // PRINT.
    constexpr long long INVISIBLE = 1, HIDDEN = 2, PRINT = 4, NO_VIEW = 32, TOGGLE_NO_VIEW = 256;
    QPDFObjectHandle flags = annotation.getKey("/F");
    const long long value = flags.isInteger() ? flags.getIntValue() : 0;
    if (!(value & PRINT) || (value & (INVISIBLE | HIDDEN | NO_VIEW | TOGGLE_NO_VIEW))) {
        findings.add(QStringLiteral("sie enthält Anmerkungen, die nicht gedruckt werden"));
    }
    QPDFObjectHandle rect = annotation.getKey("/Rect");
    bool has_area = false;
    if (rect.isRectangle()) {
        const QPDFObjectHandle::Rectangle r = rect.getArrayAsRectangle();
        // Without width or height there is nothing to draw: [10 10 10 40] has no width, so no
        // appearance is asked for. A missing or malformed /Rect is treated the same way.
        has_area = r.urx != r.llx && r.ury != r.lly;
    }
    QPDFObjectHandle appearance = annotation.getKey("/AP");
    // Links are exempt; the others need a normal appearance under /N, so that they look the same
    // in every viewer.
    if (subtype.getName() != "/Link" && has_area &&
        !(appearance.isDictionary() && !appearance.getKey("/N").isNull())) {
        findings.add(QStringLiteral("sie enthält Anmerkungen ohne festes Aussehen"));
    }
}

// Checks entries that have their meaning from their place below the document catalog and so cannot
// be judged from a single dictionary.
void check_catalog(QPDF &pdf, Findings &findings) {
    QPDFObjectHandle root = pdf.getRoot();
    // This finds document-level scripts by their name tree; scripts in actions are found by
    // check_action.
    if (root.getKey("/Names").isDictionary() && root.getKey("/Names").hasKey("/JavaScript")) {
        findings.add(QStringLiteral("sie enthält JavaScript"));
    }
    QPDFObjectHandle form = root.getKey("/AcroForm");
    if (form.isDictionary()) {
        // When true, viewers build the look of the fields themselves, so it is not fixed in the
        // file.
        QPDFObjectHandle need = form.getKey("/NeedAppearances");
        if (need.isBool() && need.getBoolValue()) {
            findings.add(QStringLiteral("ihre Formularfelder haben kein festes Aussehen"));
        }
        if (form.hasKey("/XFA")) {
            findings.add(QStringLiteral("sie enthält ein XFA-Formular"));
        }
    }
    QPDFObjectHandle layers = root.getKey("/OCProperties");
    if (layers.isDictionary()) {
        // The default configuration /D and the alternatives in /Configs must meet the same
        // demands. A missing /D enters the list as null and is reported, because layers need a
        // default configuration.
        std::vector<QPDFObjectHandle> configs{layers.getKey("/D")};
        if (layers.getKey("/Configs").isArray()) {
            for (QPDFObjectHandle config : layers.getKey("/Configs").aitems()) {
                configs.push_back(config);
            }
        }
        for (QPDFObjectHandle config : configs) {
            if (!config.isDictionary() || !config.getKey("/Name").isString() ||
                config.hasKey("/AS")) {
                findings.add(
                    QStringLiteral("ihre Ebenen sind nicht so beschrieben, wie PDF/A "
                                   "es verlangt"));
            }
        }
    }
    QPDFObjectHandle intents = root.getKey("/OutputIntents");
    if (intents.isArray()) {
        // An uninitialised handle means that no profile has been seen yet. Profiles are compared
        // as objects, not by content: several intents may share one profile object, but two
        // separate objects are reported even when their bytes are equal.
        QPDFObjectHandle profile;
        for (QPDFObjectHandle intent : intents.aitems()) {
            QPDFObjectHandle other =
                intent.isDictionary() ? intent.getKey("/DestOutputProfile") : QPDFObjectHandle();
            if (!other.isInitialized() || other.isNull()) {
                continue;
            }
            if (profile.isInitialized() && !profile.isSameObjectAs(other)) {
                findings.add(QStringLiteral("sie hat mehrere verschiedene Ausgabeprofile"));
            }
            profile = other;
        }
    }
    // A file without a PDF/A output intent is no finding. One that is there but yields 0
    // components is.
    QPDFObjectHandle intent = pdfa_output_intent(pdf);
    if (intent.isInitialized() && output_intent_components(intent) == 0) {
        findings.add(QStringLiteral("ihr PDF/A-Ausgabeprofil ist unbrauchbar"));
    }
}

// Passes a content stream on and stops at the bound on what all of them decode to.
class BoundedPipeline : public Pipeline {
public:
    BoundedPipeline(Pipeline *next, qint64 &used, qint64 limit)
        : Pipeline("quittora content size", next), used_(used), limit_(limit) {}
    // qpdf turns exceptions from a pipeline into warnings: the caller asks `exceeded`.
    void write(unsigned char const *data, size_t length) override {
        // Counts before passing on, so the block that crosses the limit never reaches the buffer.
        // A total of exactly `limit_` bytes is still accepted.
        used_ += qint64(length);
        if (used_ > limit_) {
            exceeded = true;
            throw std::length_error("content bound");
        }
        getNext()->write(data, length);
    }
    // Has to be forwarded, as the Pl_Buffer behind it hands out its data only after finish.
    void finish() override { getNext()->finish(); }
    bool exceeded = false;

private:
    // Refers to the counter in read_contents. Each stream gets a new pipeline, but the total goes
    // on from one to the next, so many small streams cannot add up past the limit.
    qint64 &used_;
    qint64 limit_;
};

// Reads a content stream token by token: what PDF/A asks of it lies in its
// operators and the names and flags just before them.
class ContentReader {
public:
    explicit ContentReader(Findings &findings) : findings_(findings) {}

    // Takes a shared pointer because the input source does not own the buffer; the parameter keeps
    // it alive until reading ends.
    void read(std::shared_ptr<Buffer> data) {
        auto input = std::make_shared<BufferInputSource>("content", data.get());
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        std::vector<QPDFTokenizer::Token> operands;
        for (;;) {
            // With the last argument true a malformed token comes back as tt_bad instead of an
            // exception from qpdf. The throw below then becomes a finding in read_contents.
            const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
            switch (token.getType()) {
                case QPDFTokenizer::tt_eof:
                    return;
                case QPDFTokenizer::tt_bad:
                    throw std::runtime_error("bad content");
                case QPDFTokenizer::tt_word:
                    // Operands stand before their operator, so tokens pile up until a word
                    // arrives: "1 0 0 rg" calls operate with rg and three operands. Clearing
                    // afterwards keeps them from being taken for those of the next operator.
                    operate(token.getValue(), operands);
                    operands.clear();
                    // Raw image bytes follow ID after one white-space character. That character is
                    // consumed and the tokenizer told to expect an image; otherwise the bytes
                    // would be read as operators and give false findings.
                    if (token.getValue() == "ID") {
                        char space = ' ';
                        input->read(&space, 1);
                        tokenizer.expectInlineImage(input);
                        if (tokenizer.readToken(input, "content", true).getType() !=
                            QPDFTokenizer::tt_inline_image) {
                            throw std::runtime_error("bad inline image");
                        }
                    }
                    break;
                default:
                    operands.push_back(token);
            }
        }
    }

private:
    static std::string last_name(const std::vector<QPDFTokenizer::Token> &operands) {
        // Gives an empty string when the last operand is not a name. device_colour ignores that,
        // while the ri test counts it as an unknown rendering intent.
        return !operands.empty() && operands.back().getType() == QPDFTokenizer::tt_name
                   ? operands.back().getValue()
                   : std::string();
    }

    // rg and k select a device colour space without naming it, so the operator alone counts as its
    // use. cs may name a resource such as /CS0 instead; that matches no device space here, and its
    // definition is checked with the file's objects.
    void operate(const std::string &op, const std::vector<QPDFTokenizer::Token> &operands) {
        if (OPERATORS.count(op) == 0) {
            findings_.add(QStringLiteral("ihr Seiteninhalt enthält Befehle, die PDF/A nicht "
                                         "kennt"));
        } else if (op == "rg" || op == "RG") {
            findings_.device_colour("/DeviceRGB");
        } else if (op == "k" || op == "K") {
            findings_.device_colour("/DeviceCMYK");
        } else if (op == "cs" || op == "CS") {
            findings_.device_colour(last_name(operands));
        } else if (op == "ri" && RENDERING_INTENTS.count(last_name(operands)) == 0) {
            findings_.add(QStringLiteral("sie verwendet eine unbekannte Farbwiedergabe"));
        } else if (op == "ID") {
            inline_image(operands);
        }
    }

    // The operands of ID are the inline image's dictionary, key after value.
    void inline_image(const std::vector<QPDFTokenizer::Token> &operands) {
        // BI has cleared the operands, so the list starts with the first key. For /W 8 /H 8 /CS
        // /RGB the pairs start at 0, 2 and 4, and the last one reports RGB when the profile does
        // not allow it. The bound i + 1 skips a key left without a value.
        for (std::size_t i = 0; i + 1 < operands.size(); i += 2) {
            const std::string &key = operands[i].getValue();
            const QPDFTokenizer::Token &value = operands[i + 1];
            if (key == "/CS" || key == "/ColorSpace") {
                findings_.device_colour(value.getValue());
            } else if ((key == "/I" || key == "/Interpolate") && value.getValue() == "true") {
                findings_.add(QStringLiteral("sie lässt Bilder weichzeichnen (Interpolate)"));
            } else if ((key == "/F" || key == "/Filter") &&
                       (value.getValue() == "/LZW" || value.getValue() == "/LZWDecode")) {
                findings_.add(QStringLiteral("sie enthält LZW-komprimierte Daten"));
            }
        }
    }

    Findings &findings_;
};

// Forms and tiling patterns (/PatternType 1) can be told by their own dictionary. Page contents
// and glyphs cannot, so content_streams finds those through the page and /CharProcs.
bool is_content_stream(QPDFObjectHandle stream) {
    QPDFObjectHandle dict = stream.getDict();
    return dict.getKey("/Subtype").isNameAndEquals("/Form") ||
           (dict.getKey("/PatternType").isInteger() &&
            dict.getKey("/PatternType").getIntValue() == 1);
}

// Page contents, forms (appearances among them), tiling patterns and the glyphs of Type 3 fonts.
std::vector<QPDFObjectHandle> content_streams(QPDF &pdf) {
    std::vector<QPDFObjectHandle> streams;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        if (contents.isStream()) {
            streams.push_back(contents);
        } else if (contents.isArray()) {
            for (QPDFObjectHandle part : contents.aitems()) {
                if (part.isStream()) {
                    streams.push_back(part);
                }
            }
        }
    }
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (object.isStream() && is_content_stream(object)) {
            streams.push_back(object);
        }
        QPDFObjectHandle glyphs =
            object.isDictionary() ? object.getKey("/CharProcs") : QPDFObjectHandle();
        if (glyphs.isInitialized() && glyphs.isDictionary()) {
            for (auto [name, glyph] : glyphs.ditems()) {
                if (glyph.isStream()) {
                    streams.push_back(glyph);
                }
            }
        }
    }
    return streams;
}

void read_contents(QPDF &pdf, Findings &findings, const ContentLimits &limits) {
    // Lives outside the loop so that the limit holds for all streams together.
    qint64 used = 0;
    ContentReader reader(findings);
    for (QPDFObjectHandle stream : content_streams(pdf)) {
        Pl_Buffer decoded("quittora content");
        BoundedPipeline bounded(&decoded, used, limits.decoded_bytes);
        bool filtered = false;
        // Decodes general filters such as Flate, but no image formats such as JPEG. `filtered`
        // stays false when the bytes come through undecoded, and the last argument keeps qpdf from
        // adding warnings to the document.
        const bool piped = stream.pipeStreamData(&bounded, &filtered, 0, qpdf_dl_generalized, true);
        // Must be asked before `piped`: qpdf swallows the exception from write, and the stream
        // would otherwise pass for an unreadable one while the loop went on decoding.
        if (bounded.exceeded) {
            throw std::bad_alloc();
        }
        // Undecoded bytes are the content itself only when there is no /Filter. With one they are
        // still encoded, and reading them as operators would report nonsense.
        if (!piped || (!filtered && stream.getDict().hasKey("/Filter") &&
                       !stream.getDict().getKey("/Filter").isNull())) {
            findings.add(QStringLiteral("ein Seiteninhalt kann nicht gelesen werden"));
            continue;
        }
        try {
            reader.read(decoded.getBufferSharedPointer());
        } catch (const std::bad_alloc &) {
            throw;
        } catch (const std::exception &) {
            findings.add(QStringLiteral("ein Seiteninhalt kann nicht gelesen werden"));
        }
    }
}

}  // namespace

QStringList pdfa_page_findings(QPDF &pdf, bool read_content, const ContentLimits &limits) {
    // Without a PDF/A output intent of its own the file gets the sRGB one.
    QPDFObjectHandle intent = pdfa_output_intent(pdf);
    // The fallback of 3 means that a file without its own intent may use device RGB but not device
    // CMYK.
    Findings findings(intent.isInitialized() ? output_intent_components(intent) : 3);
    if (pdf.getPDFVersion() > "1.7") {
        findings.add(QStringLiteral("sie hat die PDF-Version %1, PDF/A-3 beruht auf PDF 1.7")
                         .arg(QString::fromStdString(pdf.getPDFVersion())));
    }
    check_catalog(pdf, findings);
    // A top-level object has no entry name, hence the empty key. Together with the skipping of
    // references in visit_dictionaries, each object is examined in its own turn.
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        visit_dictionaries(object, std::string(), findings);
    }
    // Annotations are taken from /Annots because a /Subtype alone does not tell them from fonts or
    // images, which would fail the list of allowed types.
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
        if (annotations.isArray()) {
            for (QPDFObjectHandle annotation : annotations.aitems()) {
                check_annotation(annotation, findings);
            }
        }
    }
    // Comes last as the costly part. Without it, colours set by operators and faults in inline
    // images go unnoticed.
    if (read_content) {
        read_contents(pdf, findings, limits);
    }
    return findings.list();
}

}  // namespace tarvello::facturx
