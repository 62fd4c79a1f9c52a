// Reading a PDF back with pdftotext, the independent reader the output tests compare with: the
// text of each page, and a check that each page holds exactly the words of its page items.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "reports/page.h"

namespace tp::reports::ui {

// The words of a text, sorted: the reader may put runs of one line in another order.
inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<std::string> pdfPages(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const std::string text = reader.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

inline void expectSameText(const std::vector<Page>& pages, const QString& pdf) {
    const std::vector<std::string> read = pdfPages(pdf);
    ASSERT_EQ(read.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(words(read[i]), words(pageText(pages[i]))) << "page " << i + 1;
}

}  // namespace tp::reports::ui
