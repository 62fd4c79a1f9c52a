// The "Report Preview" window: a thin view over PreviewPresenter. It draws only the pages the
// presenter lays out on screen, each rendered at the size it is shown, and hands back whether the
// user chose Print.
#pragma once

#include <functional>
#include <vector>

#include "reports/page.h"
#include "store/translator.h"

class QWidget;

namespace tp::reports::ui {

struct PreviewRequest {
    const std::vector<Page>& pages;
    PageSize size;
    const Translator& tr;
    // "Save as PDF": asks for a file and writes the pages there; null hides the item.
    std::function<void(QWidget* parent)> saveAsPdf;
};

// Shows the pages modally; true when the user chose Print, false after Exit or closing.
bool runPreview(const PreviewRequest& request, QWidget* parent);

}  // namespace tp::reports::ui
