// The rows of a list window's page as a Qt table model: one row per page entry, one column per
// ListColumn, texts formatted here (numbers right-aligned, day numbers as the locale's short date,
// blank for no date); a column with lines below shows them in the same cell, one per text line.
// The model only mirrors the PageModel; it is reset whenever the page changes.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <utility>
#include <vector>

#include "store/translator.h"
#include "views/list_presenter.h"

class QFontMetrics;

namespace tp::views::ui {

class PageTableModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    PageTableModel(const PageModel& page, std::vector<ListColumn> columns,
                   const Translator& translator, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const std::vector<ListColumn>& columns() const { return columns_; }
    // Shows the page as it is now. A page holding the same records at the same versions is left
    // as it is (a new highlight only), so that views keep their pressed and current indexes.
    void reload();

    // The text a column shows for a value.
    static QString format(ColumnFormat format, const store::Value& value);

  private:
    const PageModel& page_;
    std::vector<ListColumn> columns_;
    std::vector<QString> headings_;
    std::vector<std::pair<std::int64_t, std::int64_t>> shown_;  // position and version per row
};

// Horizontal dialog units (a quarter of the average character width) in pixels.
int dialogUnitsToPixels(int units, const QFontMetrics& metrics);

}  // namespace tp::views::ui
