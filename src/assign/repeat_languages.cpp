// The files are read in name order so that, should two languages write one text for different
// occurrences, every station decides the same way.
#include "assign/repeat_languages.h"

#include <algorithm>
#include <memory>

#include "shell/translation.h"
#include "store/casefold.h"

namespace tp::assign {

RuleTexts shippedRuleTexts(const std::filesystem::path& translationsFolder, const Translator& own,
                           std::vector<std::string>* faults) {
    // Any file whose extension matches ".ltf" by store::sameName counts as a language. On a folder
    // error the list is empty, and the station's own language still gets learned.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(translationsFolder, ec))
        if (entry.is_regular_file(ec) && store::sameName(entry.path().extension().string(), ".ltf"))
            names.push_back(entry.path().filename().string());
    if (ec && faults) faults->push_back(translationsFolder.string() + ": " + ec.message());
    std::ranges::sort(names);

    std::vector<std::unique_ptr<shell::FileTranslator>> loaded;
    // The station's language goes right after English and before every file, so it decides any
    // text they share.
    std::vector<const Translator*> languages{&own};
    for (const std::string& name : names) {
        auto file = std::make_unique<shell::FileTranslator>(translationsFolder, "C");
        // A file that fails to load is reported in `faults` (when given) and skipped.
        if (file->initTranslator(name, shell::FileChoice::AsNamed) != shell::kTranslatorOk) {
            if (faults) faults->push_back(file->errorText());
            continue;
        }
        languages.push_back(file.get());
        // `loaded` keeps the translators alive while RuleTexts reads them; since RuleTexts reads
        // them at construction, they can be freed on return.
        loaded.push_back(std::move(file));
    }
    return RuleTexts(languages);
}

}  // namespace tp::assign
