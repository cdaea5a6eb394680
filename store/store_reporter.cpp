/*
 * Turns the outcome of a store operation into the messages a window shows. Run calls the operation
 * first and gathers faults and notices afterwards, whether it returned or threw a TStoreError;
 * Warning joins them into one text, parted by blank lines.
 */
#include "store_reporter.h"

namespace mirtel {

TStoreReporter::TOutcome TStoreReporter::Run(TSettingsStore& store, const std::function<void()>& operation)
{
    TOutcome outcome;
    std::string error;
    // Any exception other than a TStoreError passes through, leaving the faults untaken in the
    // store.
    try {
        operation();
    } catch (const TStoreError& e) {
        outcome.Succeeded = false;
        error = e.what();
    }
    const std::vector<TReadFault> faults = store.TakeUntoldFaults();
    const std::vector<std::string> notices = store.TakeNotices();
    if (!faults.empty() || !notices.empty())
        outcome.Messages.push_back({TStoreMessage::Warning, Warning(faults, notices, store.WhereKept())});
    if (!outcome.Succeeded)
        outcome.Messages.push_back({TStoreMessage::Error, error});
    return outcome;
}

std::string TStoreReporter::Warning(const std::vector<TReadFault>& faults, const std::vector<std::string>& notices,
                                  const std::string& where)
{
    std::string text;
    const auto paragraph = [&text](const std::string& lines) {
        if (!text.empty())
            text += "\n\n";
        text += lines;
    };
    if (!faults.empty()) {
        std::string lines = "設定の一部を読み込めませんでした。";
        for (const TReadFault& fault : faults)
            lines += "\n" + fault.Message;
        paragraph(lines);
    }
    for (const std::string& notice : notices)
        paragraph(notice);
    // Notices alone end here: the closing paragraphs speak of values that could not be read.
    if (faults.empty())
        return text;
    paragraph("設定の場所: " + where);
    paragraph("読み込めなかった設定には初期値を使っています。ほかの設定は保存されているとおりです。\n"
              "設定ダイアログの「保存終了」で、表示されている値が書き戻されます。");
    return text;
}

}  // namespace mirtel
