// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/wrapped_label.h"

#include <QEvent>

#include <algorithm>

namespace tarvello {

namespace {

// A few widths cover every layout pass; more would only be stale ones.
constexpr std::size_t kRememberedWidths = 8;

}  // namespace

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setWordWrap(true);
}

bool WrappedLabel::Basis::operator==(const Basis &other) const {
    return text == other.text && font == other.font && margins == other.margins &&
           margin == other.margin && indent == other.indent && alignment == other.alignment &&
           format == other.format && wrap == other.wrap && buddy == other.buddy &&
           direction == other.direction;
}

WrappedLabel::Basis WrappedLabel::_basis() const {
    return {text(),
            font(),
            contentsMargins(),
            margin(),
            indent(),
            int(alignment()),
            int(textFormat()),
            wordWrap(),
            buddy() != nullptr,
            int(layoutDirection())};
}

int WrappedLabel::heightForWidth(int width) const {
    if (width < 0) {
        // No width: QLabel picks one from the maximum size.
        return QLabel::heightForWidth(width);
    }
    const Basis basis = _basis();
    if (!(basis == _measured_basis)) {
        _heights.clear();
        _measured_basis = basis;
    }
    const auto known = std::find_if(_heights.begin(), _heights.end(),
                                    [width](const auto &entry) { return entry.first == width; });
    if (known != _heights.end()) {
        return known->second;
    }
    const int height = QLabel::heightForWidth(width);
    if (_heights.size() == kRememberedWidths) {
        _heights.erase(_heights.begin());
    }
    _heights.emplace_back(width, height);
    return height;
}

bool WrappedLabel::event(QEvent *event) {
    // The same font can measure differently on another screen or in another style.
    switch (event->type()) {
        case QEvent::ScreenChangeInternal:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            _heights.clear();
            break;
        default:
            break;
    }
    return QLabel::event(event);
}

}  // namespace tarvello
