#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace mirtel {

// The file-open dialog of the sound page.
class IFileDialog {
public:
    struct TRequest {
        // Shown in the name field; its folder is where browsing starts. May be empty.
        QString InitialName;
        // Where browsing starts when there is no initial name; empty for the toolkit's choice.
        QString StartFolder;
        // One name filter in Qt's form, "description(patterns)".
        QString Filter;
        // Only a file that exists is taken.
        bool MustExist = true;
    };

    virtual ~IFileDialog() = default;
    // The full path of the file confirmed by the user, chosen or typed; nothing when cancelled.
    virtual std::optional<QString> ChooseFile(QWidget* owner, const TRequest& request) = 0;
};

class TQtFileDialog : public IFileDialog {
public:
    std::optional<QString> ChooseFile(QWidget* owner, const TRequest& request) override;
};

}  // namespace mirtel
