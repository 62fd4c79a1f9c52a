// Page sizes, the type metrics every layout is reckoned with, and the reading-order text of a page
// that tests and the plain-text output compare with.
#include "reports/page.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tp::reports {

float pointSize(FontRole role) {
    switch (role) {
        case FontRole::Title:
            return 15.0f;
        case FontRole::Heading:
        case FontRole::Body:
            return 9.5f;
        case FontRole::Small:
            return 7.5f;
    }
    return 9.5f;
}

float lineHeight(FontRole role) {
    return std::ceil(pointSize(role) * 1.35f);
}

int charactersIn(float width, FontRole role) {
    // 0.55 em is wider than the mean letter of the sans faces used; bold headings a little more.
    const float mean =
        pointSize(role) * (role == FontRole::Body || role == FontRole::Small ? 0.55f : 0.6f);
    return std::max(1, static_cast<int>(width / mean));
}

PageSize PageSize::a4() {
    return {"A4", 595.276f, 841.89f};
}

PageSize PageSize::letter() {
    return {"Letter", 612.0f, 792.0f};
}

std::string pageText(const Page& page) {
    // Runs whose tops lie within a point of each other print on one line.
    std::map<long, std::vector<const PageItem*>> lines;
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Kind::Text || item.text.empty()) continue;
        lines[std::lround(item.y)].push_back(&item);
    }
    std::string out;
    for (auto& [y, runs] : lines) {
        std::stable_sort(runs.begin(), runs.end(),
                         [](const PageItem* a, const PageItem* b) { return a->x < b->x; });
        std::string line;
        for (const PageItem* run : runs) {
            if (!line.empty()) line += ' ';
            line += run->text;
        }
        out += line;
        out += '\n';
    }
    return out;
}

std::string pagesText(const std::vector<Page>& pages) {
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) out += '\f';
        out += pageText(pages[i]);
    }
    return out;
}

}  // namespace tp::reports
