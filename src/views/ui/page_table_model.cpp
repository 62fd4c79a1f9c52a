// Headings are translated once when the model is made; cell texts are formatted on demand, so a
// reset after each page change costs only the rows shown.
#include "views/ui/page_table_model.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>

#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"
#include "store/dates.h"

namespace tp::views::ui {

using shell::ui::toQString;

// Keeps a reference to the page, not a copy, so the PageModel must outlive this model; every count
// and cell read asks the page as it is at that moment.
PageTableModel::PageTableModel(const PageModel& page, std::vector<ListColumn> columns,
                               const Translator& translator, QObject* parent)
    : QAbstractTableModel(parent), page_(page), columns_(std::move(columns)) {
    // A cell of several lines has a heading of as many lines.
    for (const ListColumn& c : columns_) {
        QString heading = toQString(translator.translate(c.heading));
        for (const ListColumn& line : c.below)
            heading += u'\n' + toQString(translator.translate(line.heading));
        headings_.push_back(heading);
    }
}

int PageTableModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: any valid parent has no rows, so Qt views never look for children.
    return parent.isValid() ? 0 : static_cast<int>(page_.rows().size());
}

int PageTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Text is shown as it is, whatever the column's format. A number becomes a date only in a
// ShortDate column; an Integer column given 42 shows "42".
QString PageTableModel::format(ColumnFormat format, const store::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return toQString(*text);
    const std::int64_t number = std::get<std::int64_t>(value);
    if (format != ColumnFormat::ShortDate) return QString::number(number);
    return shell::ui::shortDateText(static_cast<Long>(number));
}

QVariant PageTableModel::data(const QModelIndex& index, int role) const {
    // The row count comes from the page now, not from shown_, so an index left over from a longer
    // page gets an empty value instead of reading past the rows.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const ListColumn& column = columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole: {
            const auto row = static_cast<std::size_t>(index.row());
            const store::StoredRow& record = page_.rows()[row];
            const std::vector<store::Value>& joined = page_.joined(row);
            const store::TableId table = page_.definition().table;
            // Each line below is formatted with its own format, so a date can sit under a name in
            // one cell: a column with one line below yields "Budget\n" followed by that line's
            // text.
            QString text = format(column.format, column.valueOf(table, record, joined));
            for (const ListColumn& line : column.below)
                text += u'\n' + format(line.format, line.valueOf(table, record, joined));
            return text;
        }
        case Qt::TextAlignmentRole:
            // Only Integer columns are right-aligned; text and ShortDate columns are left-aligned.
            return column.format == ColumnFormat::Integer
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant PageTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headings are given; vertical headers and every other role get an
    // empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    return headings_[static_cast<std::size_t>(section)];
}

void PageTableModel::reload() {
    // Each row is identified by position id and version, so a page holding the same records at the
    // same versions compares equal even when the PageModel built its row objects again.
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    for (const store::StoredRow& r : page_.rows())
        rows.emplace_back(r.stamp.pos.id, r.stamp.version);
    if (rows == shown_) {
        // The same records may show other looked-up values (a refill looked them up again).
        if (page_.definition().join && !rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // A reset, not row inserts or removals, because any other record or version may change the
    // whole page; views lose their current index here.
    beginResetModel();
    shown_ = std::move(rows);
    endResetModel();
}

int dialogUnitsToPixels(int units, const QFontMetrics& metrics) {
    // The average width of the letters of the alphabet, as dialog units are defined.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The width of the 52 letters divided by 26 is twice the average, and (+1)/2 rounds it to the
    // nearest pixel: a 364-pixel alphabet gives (14 + 1) / 2 = 7.
    const int average = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    // A unit is a quarter of that average, rounded down after adding 2: with an average of 7, a
    // 143-unit column gives (1001 + 2) / 4 = 250 pixels.
    return (units * average + 2) / 4;
}

}  // namespace tp::views::ui
