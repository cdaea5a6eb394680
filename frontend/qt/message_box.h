#pragma once

#include <QString>

class QWidget;

namespace mirtel {

// Where the clock reports what went wrong: a message box, or a record in tests.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void ShowError(QWidget* owner, const QString& text) = 0;
    virtual void ShowWarning(QWidget* owner, const QString& text) = 0;
};

class TMessageBox : public IMessageBox {
public:
    void ShowError(QWidget* owner, const QString& text) override;
    void ShowWarning(QWidget* owner, const QString& text) override;
};

}  // namespace mirtel
